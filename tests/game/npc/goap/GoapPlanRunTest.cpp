// Running a found plan: steps in order, children announced once to the steps they serve, the
// ancestors' motion first, failures and the agent's runner (start, commit time, finish,
// restart), and the natives of "goapactionbase".
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/npc/NpcClock.h"
#include "game/npc/goap/GoapAction.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapKindRegistry.h"
#include "game/npc/goap/GoapPlan.h"
#include "game/npc/goap/NsGoapActionBase.h"
#include "tests/game/npc/goap/GoapActionBaseNativeAt.h"
#include "tests/game/npc/goap/GoapSampleDomain.h"

namespace {

constexpr int32_t kScriptedKind = 5;

/// What every scripted action does, by action type: its statuses and a log of its calls.
struct Script {
  std::map<int32_t, int32_t> startStatus;   // by action type; running when absent
  std::map<int32_t, int32_t> updateStatus;
  std::map<int32_t, int32_t> eventStatus;
  std::map<int32_t, int32_t> motionStatus;
  std::vector<std::string> log;
};
Script* g_script = nullptr;

class ScriptedAction final : public GOAP::Action {
 public:
  ScriptedAction(GoapPlan& plan, uint8_t step, int32_t type) : Action(plan, step, type) {}
  ~ScriptedAction() override { Log("destroy"); }
  int32_t Start() override { return Log("start"), Status(g_script->startStatus); }
  int32_t Update(float) override { return Log("update"), Status(g_script->updateStatus); }
  void Stop() override { Log("stop"); }
  int32_t OnEvent(int32_t code) override { return Log("event " + std::to_string(code)), Status(g_script->eventStatus); }
  int32_t UpdateMotion(float, int32_t code) override {
    return Log("motion " + std::to_string(code)), Status(g_script->motionStatus);
  }

 private:
  void Log(const std::string& what) { g_script->log.push_back(std::to_string(ActionType()) + " " + what); }
  int32_t Status(const std::map<int32_t, int32_t>& statuses) const {
    const auto found = statuses.find(ActionType());
    return found != statuses.end() ? found->second : kGoapRunning;
  }
};

GOAP::Action* CreateScripted(GoapPlan& plan, uint8_t step, int32_t type) { return new ScriptedAction(plan, step, type); }
bool Always(GoapAgent&, const GoapActionParams&, GoapActionParams&, float&) { return true; }

// Action 0 (the goal's) needs keys 1 and 2, made by actions 1 and 2; action 2 commits for 3 s.
const std::vector<std::string> kLines = {
    "goap-keys 0 truth truth truth",
    "goap-action 0 1 pre 1 1 pre 2 1 kind 5",
    "goap-action 1 1 kind 5",
    "goap-action 2 1 kind 5",
    "goap-goal 0 1",
    "goap-use-action 0 1.0",
    "goap-use-action 1 1.0",
    "goap-use-action 2 1.5 commit 3.0",
};

class GoapPlanRunTest : public ::testing::Test {
 protected:
  GoapPlanRunTest() {
    g_script = &script;
    EXPECT_TRUE(sample.Accepted()) << sample.Problem();
    agent->SetDefinition(0, &sample.Definition());
    agent->SetSettings(&sample.Settings());
  }
  ~GoapPlanRunTest() override {
    agent.reset();  // its live actions log as they go
    g_script = nullptr;
  }

  GoapPlan& Plan() {
    agent->PrepareSearch(nullptr);
    agent->SetPlan(agent->FindPlan(0, -1.0f, nullptr, 1000));
    EXPECT_NE(agent->Plan(), nullptr);
    return *agent->Plan();
  }

  Script script;
  ScopedGoapActionKind kind{kScriptedKind, GoapActionKind{&Always, &CreateScripted}};
  test::GoapSample sample{kLines};
  std::unique_ptr<GoapAgent> agent = GoapAgent::Create(1.0f);
};

TEST_F(GoapPlanRunTest, StepsRunInOrderAnnouncingThemselvesOnceAndTheParentDrivesMotionFirst) {
  GoapPlan& plan = Plan();
  ASSERT_EQ(plan.StepCount(), 3);
  const int32_t first = plan.StepAt(0)->actionType;
  const int32_t second = plan.StepAt(1)->actionType;
  const std::string a = std::to_string(first);
  const std::string b = std::to_string(second);
  const std::string slotA = std::to_string(plan.StepAt(0)->slotInParent);
  const std::string slotB = std::to_string(plan.StepAt(1)->slotInParent);
  EXPECT_TRUE(agent->Flags() & GoapAgent::kPlanNeedsStart);
  EXPECT_EQ(agent->Update(0.1f), kGoapRunning);  // waits for its start
  EXPECT_TRUE(script.log.empty());

  EXPECT_EQ(plan.StartSteps(), kGoapRunning);
  EXPECT_FALSE(agent->Flags() & GoapAgent::kPlanNeedsStart);
  // The first child starts; its parent (the goal's action) is made and told of it.
  EXPECT_EQ(script.log, (std::vector<std::string>{"0 event " + slotA, a + " start"}));
  EXPECT_EQ(plan.StackTop(), 2);

  script.log.clear();
  script.updateStatus[first] = kGoapSucceeded;
  EXPECT_EQ(agent->Update(0.1f), kGoapRunning);
  EXPECT_EQ(script.log, (std::vector<std::string>{"0 motion " + slotA, a + " update", a + " stop", a + " destroy",
                                                  "0 event " + slotB, b + " start"}));
  EXPECT_EQ(plan.CurrentStep(), 1);
  EXPECT_EQ(plan.StepAt(0)->status, kGoapSucceeded);
  // The committing action (type 2) raised the commit time to 3 s when it started.
  EXPECT_FLOAT_EQ(agent->CommitTime(), first == 2 ? 2.9f : 3.0f);

  // The parent's motion ends the step before the child's own update runs.
  script.log.clear();
  script.motionStatus[0] = kGoapSucceeded;
  EXPECT_EQ(agent->Update(0.1f), kGoapRunning);
  EXPECT_EQ(script.log, (std::vector<std::string>{"0 motion " + slotB, b + " stop", b + " destroy", "0 start"}));
  script.log.clear();
  script.motionStatus.clear();
  script.updateStatus[0] = kGoapSucceeded;
  EXPECT_EQ(agent->Update(0.1f), kGoapSucceeded);
  EXPECT_EQ(agent->Plan(), nullptr);
  EXPECT_EQ(agent->LastGoal(), 0);
  EXPECT_TRUE(agent->LastSucceeded());
  EXPECT_FLOAT_EQ(agent->CommitTime(), 0.0f);
  EXPECT_EQ(agent->Update(0.1f), GoapAgent::kNoPlan);
}

TEST_F(GoapPlanRunTest, AFailingStartARefusingParentOrAFailedUpdateFailsThePlan) {
  struct Case {
    const char* what;
    std::map<int32_t, int32_t> Script::*statuses;
    int32_t type;  // -1: the first step's
  };
  const Case cases[] = {{"start", &Script::startStatus, -1}, {"parent's event", &Script::eventStatus, 0},
                        {"update", &Script::updateStatus, -1}};
  for (const Case& c : cases) {
    script = Script{};
    GoapPlan& plan = Plan();
    const int32_t type = c.type >= 0 ? c.type : plan.StepAt(0)->actionType;
    (script.*c.statuses)[type] = 7;
    int32_t status = plan.StartSteps();
    if (status == kGoapRunning) status = agent->Update(0.1f);
    else agent->FinishPlan(status);
    EXPECT_EQ(status, GoapAgent::kFailed) << c.what;
    EXPECT_EQ(agent->Plan(), nullptr) << c.what;
    EXPECT_FALSE(agent->LastSucceeded()) << c.what;
    EXPECT_EQ(script.log.back().substr(2), "destroy") << c.what;
  }
}

TEST_F(GoapPlanRunTest, ARestartFinishesThePlanAndANullPlanIsIgnored) {
  GoapPlan& plan = Plan();
  EXPECT_EQ(plan.StartSteps(), kGoapRunning);
  agent->SetPlan(nullptr);
  EXPECT_EQ(agent->Plan(), &plan);
  agent->SetCommitTime(1.0f);
  uint8_t restart = 1;
  EXPECT_EQ(agent->UpdateWithRestart(restart, 0.25f), GoapAgent::kNoPlan);
  EXPECT_EQ(restart, 0);
  EXPECT_EQ(agent->Plan(), nullptr);
  EXPECT_FALSE(agent->LastSucceeded());
  EXPECT_FLOAT_EQ(agent->CommitTime(), 0.0f);
  // Every live action went: the child with a stop, its parent without.
  EXPECT_EQ(std::count(script.log.begin(), script.log.end(), "0 destroy"), 1);
  EXPECT_EQ(std::count(script.log.begin(), script.log.end(), "0 stop"), 0);

  agent->SetFlags(GoapAgent::kBusy | GoapAgent::kGraphPlanning);
  agent->SetPlanQuiet(nullptr);
  EXPECT_EQ(agent->Flags(), 0);
}

TEST_F(GoapPlanRunTest, TheActionBaseNativesGiveTheDefaultBodiesAndBlockTheBoundAction) {
  struct Case {
    uint32_t native;
    uint32_t argument;
    uint32_t expected;
  };
  const uint32_t half = 0x3F000000;  // 0.5
  for (const Case& c : {Case{4, 0, 1}, Case{5, 0, 2}, Case{6, half, 2}, Case{7, 3, 0}, Case{8, half, 0}, Case{10, half, half}}) {
    uint32_t result = 0xDEAD;
    GoapActionBaseNativeAt(c.native)(nullptr, 1, &c.argument, &result);
    EXPECT_EQ(c.native == 4 ? (result & 0xFF) : result, c.expected) << "native " << c.native;
  }
  uint32_t untouched = 0xDEAD;
  GoapActionBaseNativeAt(9)(nullptr, 0, nullptr, &untouched);
  EXPECT_EQ(untouched, 0xDEADu);
  EXPECT_EQ(GoapActionBaseNatives().size(), 15u) << "natives 0 to 14 and no more";

  // Native 11 on an object bound to a running action remembers the action's failure with
  // its parameters: the search leaves the action out for that long.
  GoapPlan& plan = Plan();
  ASSERT_EQ(plan.StartSteps(), kGoapRunning);
  GOAP::Action* current = plan.CurrentAction();
  BlockGoapAction(current, 2.0f);
  BlockGoapAction(current, 2.0f);
  EXPECT_EQ(agent->FactCount(), 1);
  EXPECT_EQ(agent->FactAt(0).key, current->ActionType());
  EXPECT_GT(agent->RecallRemaining(NpcNow(), current->ActionType(), *current->GetParams(), true), 0u);
  BlockGoapAction(nullptr, 2.0f);  // no bound action: nothing
  const uint32_t seconds = 0x40000000;
  GoapActionBaseNativeAt(11)(nullptr, 1, &seconds, nullptr);
  EXPECT_EQ(agent->FactCount(), 1);
}

}  // namespace
