// The planner search over domains written by the packer: plans through preconditions, the
// goal that already holds, disabled and remembered actions, the cost limit, the settings
// list's end, the candidate and step caps, and the domain and settings checks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapPlan.h"
#include "tests/game/npc/goap/GoapSampleDomain.h"

namespace {

constexpr uint32_t kNow = 50000;

// Keys (truth values): 0 armed, 1 at the target, 2 target down, 3 weapon in sight.
// Actions: 0 attack (needs armed and at the target), 1 go to, 2 pick up (needs a weapon in
// sight), 3 search. The goal: the target down.
const std::vector<std::string> kHuntLines = {
    "goap-keys 0 truth truth truth truth",
    "goap-action 2 1 pre 0 1 pre 1 1",
    "goap-action 1 1",
    "goap-action 0 1 pre 3 1",
    "goap-action 3 1",
    "goap-goal 2 1",
    "goap-use-goal 0 10",
    "goap-use-action 0 1.0",
    "goap-use-action 1 2.0",
    "goap-use-action 2 1.0",
    "goap-use-action 3 3.0",
};
constexpr int32_t kAttack = 0;
constexpr int32_t kGoTo = 1;
constexpr int32_t kPickUp = 2;
constexpr int32_t kSearch = 3;

class GoapSearchTest : public ::testing::Test {
 protected:
  void Use(const test::GoapSample& sample) {
    ASSERT_TRUE(sample.Accepted()) << sample.Problem();
    agent->SetDefinition(0, &sample.Definition());
    agent->SetSettings(&sample.Settings());
  }
  std::unique_ptr<GoapPlan> Find(float limit = -1.0f, const WorldState* start = nullptr) {
    agent->PrepareSearch(start);
    return agent->FindPlan(0, limit, nullptr, kNow);
  }

  std::unique_ptr<GoapAgent> agent = GoapAgent::Create(1.0f);
};

TEST_F(GoapSearchTest, APlanMeetsEveryPreconditionAndRunsChildrenBeforeTheStepsTheyServe) {
  test::GoapSample sample(kHuntLines);
  Use(sample);
  auto plan = Find();
  ASSERT_NE(plan, nullptr);
  ASSERT_EQ(plan->StepCount(), 4);
  EXPECT_FLOAT_EQ(plan->TotalCost(), 7.0f);
  EXPECT_EQ(plan->Goal(), 0);
  EXPECT_EQ(plan->DefaultParams().key, 2);  // the goal's fact
  EXPECT_EQ(plan->StepAt(3)->actionType, kAttack);
  EXPECT_EQ(plan->StepAt(3)->parent, -1);
  int32_t searchAt = -1;
  int32_t pickUpAt = -1;
  for (uint8_t s = 0; s < 4; ++s) {
    const GoapPlanStep& step = *plan->StepAt(s);
    if (step.actionType == kSearch) searchAt = s;
    if (step.actionType == kPickUp) pickUpAt = s;
    if (s < 3) {
      EXPECT_GT(step.parent, static_cast<int8_t>(s)) << "step " << int{s};
    }
    EXPECT_EQ(step.announcedMask, 0u);  // the running plan announces afresh
  }
  ASSERT_GE(searchAt, 0);
  EXPECT_LT(searchAt, pickUpAt);
  EXPECT_EQ(plan->StepAt(static_cast<uint8_t>(searchAt))->parent, pickUpAt);
  EXPECT_EQ(plan->StepAt(static_cast<uint8_t>(searchAt))->slotInParent, 0);
  EXPECT_EQ(agent->CandidateCount(), 0u);  // emptied on return
}

TEST_F(GoapSearchTest, AStateThatMeetsPreconditionsShortensThePlan) {
  test::GoapSample sample(kHuntLines);
  Use(sample);
  WorldState start;
  start.truths = 1u << 0 | 1u << 1;  // armed, at the target
  auto plan = Find(-1.0f, &start);
  ASSERT_NE(plan, nullptr);
  ASSERT_EQ(plan->StepCount(), 1);
  EXPECT_EQ(plan->StepAt(0)->actionType, kAttack);

  // The goal already holding still takes one action that writes it.
  start.truths |= 1u << 2;
  plan = Find(-1.0f, &start);
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(plan->StepCount(), 1);
}

TEST_F(GoapSearchTest, ADisabledOnlyProducerLeavesNoPlan) {
  test::GoapSample sample(kHuntLines);
  Use(sample);
  agent->SetActionEnabled(kGoTo, false);
  EXPECT_EQ(Find(), nullptr);
  agent->SetActionEnabled(kGoTo, true);
  EXPECT_NE(Find(), nullptr);
}

TEST_F(GoapSearchTest, TheCostLimitStopsTheSearch) {
  test::GoapSample sample(kHuntLines);
  Use(sample);
  EXPECT_EQ(Find(0.0f), nullptr);
  EXPECT_EQ(Find(5.0f), nullptr);  // the only plan costs 7
  EXPECT_NE(Find(7.5f), nullptr);
  EXPECT_NE(Find(-1.0f), nullptr);
}

TEST_F(GoapSearchTest, ARememberedFailureKeepsTheActionOutUntilItExpires) {
  test::GoapSample sample(kHuntLines);
  Use(sample);
  agent->Remember(kNow, 2.0f, kGoTo, GoapActionParams{}, 0);  // whatever the parameters
  EXPECT_EQ(Find(), nullptr);
  agent->Forget(kGoTo);

  // With exactly the parameters the step would get (the attack's precondition on key 1).
  auto plan = Find();
  ASSERT_NE(plan, nullptr);
  const GoapPlanStep& attack = *plan->StepAt(3);
  agent->Remember(kNow, 2.0f, kGoTo, attack.childParams[1], sizeof(GoapActionParams));
  EXPECT_EQ(Find(), nullptr);
  agent->PrepareSearch(nullptr);
  EXPECT_NE(agent->FindPlan(0, -1.0f, nullptr, kNow + 2001), nullptr);  // expired
}

TEST_F(GoapSearchTest, TheSettingsListEndsAtItsFirstNegativeTypeAndAtItsCount) {
  std::vector<std::string> lines(kHuntLines.begin(), kHuntLines.begin() + 7);
  lines.push_back("goap-use-action 0 1.0");
  lines.push_back("goap-use-action -1 0.0");
  lines.push_back("goap-use-action 1 2.0");
  test::GoapSample ended(lines);
  Use(ended);
  WorldState armed;
  armed.truths = 1u << 0;
  EXPECT_EQ(Find(-1.0f, &armed), nullptr);  // the go-to lies after the end

  // A list of one entry, read no further than its count (the entries end at the block's end).
  const GoapActionSettings only[1] = {ended.Settings().entries[0]};
  const GoapSettingsList one{1, only};
  agent->SetSettings(&one);
  armed.truths |= 1u << 1;
  EXPECT_NE(Find(-1.0f, &armed), nullptr);
  armed.truths = 1u << 0;
  EXPECT_EQ(Find(-1.0f, &armed), nullptr);
}

TEST_F(GoapSearchTest, AtMostThirtyTwoCandidatesAreAddedAndTheSearchGoesOnWithThem) {
  std::vector<std::string> lines = {"goap-keys 0 truth truth"};
  for (int i = 0; i < 40; ++i) lines.push_back("goap-action 0 1 pre 1 1");
  lines.push_back("goap-action 1 1");
  lines.push_back("goap-goal 0 1");
  for (int i = 0; i <= 40; ++i) lines.push_back("goap-use-action " + std::to_string(i) + " 1.0");
  test::GoapSample sample(lines);
  Use(sample);
  agent->PrepareSearch(nullptr);
  EXPECT_EQ(agent->AddSuccessors(GoapCondition{0, GoapValue{.truth = 1}}, -1, 0, 0, 0, nullptr, kNow), 32u);
  EXPECT_EQ(agent->CandidateCount(), 32u);
  // The first expansion finds the buffer full and adds nothing; removed candidates make room
  // for the others' children, and the search still ends with a plan.
  auto plan = Find();
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(plan->StepCount(), 2);
}

TEST_F(GoapSearchTest, PlansHaveAtMostEightSteps) {
  // A chain: action i gives key i and needs key i + 1; the last needs nothing.
  auto chain = [](int length) {
    std::vector<std::string> lines = {"goap-keys 0"};
    for (int i = 0; i < length; ++i) lines[0] += " truth";
    for (int i = 0; i + 1 < length; ++i) lines.push_back("goap-action " + std::to_string(i) + " 1 pre " + std::to_string(i + 1) + " 1");
    lines.push_back("goap-action " + std::to_string(length - 1) + " 1");
    lines.push_back("goap-goal 0 1");
    for (int i = 0; i < length; ++i) lines.push_back("goap-use-action " + std::to_string(i) + " 1.0");
    return lines;
  };
  test::GoapSample eight(chain(8));
  Use(eight);
  auto plan = Find();
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(plan->StepCount(), 8);
  EXPECT_EQ(plan->StepAt(0)->actionType, 7);

  test::GoapSample nine(chain(9));
  Use(nine);
  EXPECT_EQ(Find(), nullptr);
}

TEST_F(GoapSearchTest, AnUnknownGoalFindsNothing) {
  test::GoapSample sample(kHuntLines);
  Use(sample);
  agent->PrepareSearch(nullptr);
  EXPECT_EQ(agent->FindPlan(5, -1.0f, nullptr, kNow), nullptr);
  EXPECT_EQ(agent->FindPlan(-1, -1.0f, nullptr, kNow), nullptr);
  GoapActionParams params;
  EXPECT_FALSE(agent->TestGoal(5, &params, 0));
  EXPECT_TRUE(agent->TestGoal(0, &params, 0));  // no native test, no script condition
}

TEST(GoapDataCheckTest, UnsoundDomainsAndSettingsAreRefusedAtLoad) {
  struct Case {
    const char* what;
    std::vector<std::string> changed;  // lines replacing the hunt's first ones
  };
  const Case cases[] = {
      {"a key outside the domain", {"goap-keys 0 truth truth truth truth", "goap-action 4 1"}},
      {"a precondition outside the domain", {"goap-keys 0 truth truth truth truth", "goap-action 2 1 pre 9 1"}},
      {"an action kind beyond 31", {"goap-keys 0 truth truth truth truth", "goap-action 2 1 kind 32"}},
      {"a goal kind beyond 23", {"goap-keys 0 truth truth truth truth", "goap-action 2 1", "goap-action 1 1",
                                 "goap-action 0 1", "goap-action 3 1", "goap-goal 2 1 kind 24"}},
      {"a goal entry from 32", {"goap-keys 0 truth truth truth truth", "goap-action 2 1", "goap-action 1 1",
                                "goap-action 0 1", "goap-action 3 1", "goap-goal 2 1", "goap-use-goal 32 1"}},
      {"an action entry from 128", {"goap-keys 0 truth truth truth truth", "goap-action 2 1", "goap-action 1 1",
                                    "goap-action 0 1", "goap-action 3 1", "goap-goal 2 1", "goap-use-goal 0 1",
                                    "goap-use-action 128 1.0"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = c.changed;
    lines.insert(lines.end(), kHuntLines.begin() + static_cast<long>(c.changed.size()), kHuntLines.end());
    test::GoapSample sample(lines);
    EXPECT_FALSE(sample.Accepted()) << c.what;
    EXPECT_FALSE(sample.Problem().empty()) << c.what;
  }

  // More than 32 keys, and lists that run past the section.
  std::string keys = "goap-keys 0";
  for (int i = 0; i < 33; ++i) keys += " int";
  EXPECT_FALSE(test::GoapSample(std::vector<std::string>{keys, "goap-action 0 1", "goap-goal 0 1"}).Accepted());
  test::GoapSample sound(kHuntLines);
  ASSERT_TRUE(sound.Accepted()) << sound.Problem();
  const char* why = nullptr;
  EXPECT_FALSE(CheckGoapSettings(&sound.Record(), sound.Section(), sizeof(GoapSettings) + 8, &why));
  EXPECT_NE(why, nullptr);
}

TEST(GoapDataCheckTest, BadLinesAreRefusedWithTheirProblem) {
  for (const char* line : {"goap-keys 0 string", "goap-action 1", "goap-action 1 1 pre 2", "goap-action 1 1 kind x",
                           "goap-action 1 1 pre 0 1 pre 0 1 pre 0 1 pre 0 1 pre 0 1", "goap-goal 1 1 soon",
                           "goap-use-goal 1", "goap-use-action 1 2.0 commit", "goap-unknown 1"}) {
    std::string problem;
    test::GoapSourceOf({line}, &problem);
    EXPECT_FALSE(problem.empty()) << line;
  }
  std::string problem;
  const packer::GoapSettingsSource source =
      test::GoapSourceOf({"goap-keys 2 int float truth", "goap-action 1 2.5 pre 0 -3 kind 2 any-value expand-one penalise",
                          "goap-use-action 0 1.5 commit 2.0 uninterruptible off"},
                         &problem);
  EXPECT_TRUE(problem.empty()) << problem;
  ASSERT_EQ(source.domain.actions.size(), 1u);
  EXPECT_EQ(source.domain.actions[0].effect.value, 0x40200000u);  // 2.5
  EXPECT_EQ(source.domain.actions[0].preconditions[0].value, static_cast<uint32_t>(-3));
  EXPECT_EQ(source.domain.actions[0].flags, 7u);
  ASSERT_EQ(source.actions.size(), 1u);
  EXPECT_EQ(source.actions[0].flags, GoapActionSettings::kUninterruptible);
  EXPECT_FLOAT_EQ(source.actions[0].commitValue, 2.0f);
}

}  // namespace
