// The AI controller: its definition's load check, birth and removal in the array, the
// settings it gives its agent (the domain registry, goal and action bits), settings switches
// over a running plan, and the instance messages it handles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/events/EventId.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/controller/AiControllerComponentArray.h"
#include "game/npc/controller/AiControllerData.h"
#include "game/npc/controller/GoapDomainRegistry.h"
#include "game/npc/controller/GoapPlannerSteps.h"
#include "game/npc/goap/GoapAction.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapDefinition.h"
#include "game/npc/goap/GoapSettings.h"
#include "game/npc/goap/GoapKindRegistry.h"
#include "game/npc/goap/GoapKindTables.h"
#include "game/npc/goap/GoapPlan.h"
#include "game/npc/goap/WorldState.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/game/npc/controller/PackedController.h"
#include "tools/packer/archives/ObjectFileWriter.h"
#include "tools/packer/objects/AiControllerWriter.h"
#include "tools/packer/objects/GoapDataWriter.h"
#include "tools/packer/objects/ObjectSources.h"

namespace {

using ::test::ActionUse;
using ::test::GoalUse;
using ::test::PackedController;

// Each entry gives a goal index, whether it is enabled, and its priority. Goal 5 is listed but
// switched off, which is a different case from a goal that is not listed at all.
const std::vector<GoalUse> kSentryGoals = {{0, true, 10}, {3, true, 20}, {5, false, 30}};
// Action 70 falls in the third 32-bit word of the action mask, as 70 / 32 is 2, so the tests reach
// beyond the first word.
const std::vector<ActionUse> kSentryActions = {{2, true}, {70, false}};

/// A plan's action that counts how often it is stopped and whether it is gone.
class StopCountingAction final : public GOAP::Action {
 public:
  // The counters are references to the test's own variables, since they are read after the action
  // is destroyed.
  StopCountingAction(GoapPlan& plan, int& stops, bool& destroyed) : Action(plan, 0, 0), stops_(stops), destroyed_(destroyed) {}
  ~StopCountingAction() override { destroyed_ = true; }
  void Stop() override { ++stops_; }

 private:
  int& stops_;
  bool& destroyed_;
};

// Reports AI as suppressed, to test that no controller can be created during that time.
class ControllerSuppressedShell final : public NpcShell {
 public:
  bool AiSuppressed() override { return true; }
  void AddToTimeScaleList(zyn::Instance&) override {}
  void RemoveFromTimeScaleList(zyn::Instance&) override {}
};

// Builds controllers from packed definitions on NPCs of a small world, with the default planner.
// The controller array and the domain registry are global, so both are cleared before and after
// each test.
class AiControllerTest : public ::testing::Test {
 protected:
  AiControllerTest() {
    AiControllerComponentArray().Construct("AiControllerComponentArray");
    GOAP::GetDomainRegistry().Clear();
  }
  ~AiControllerTest() override {
    AiControllerComponentArray().RemoveAll();
    GOAP::GetDomainRegistry().Clear();
  }

  /// An NPC of the world with a controller of `brain` on the same instance, linked.
  AiControllerComponent* Brain(uint32_t id, const PackedController& brain) {
    NpcComponent* npc = world.Spawn(id, {0, 0, 0, 0});
    if (npc == nullptr) return nullptr;
    const zyn::InstanceHandle& handle = npc->instance->handle;
    // The controller keeps a pointer to the packed definition and does not copy it.
    AiControllerComponent* controller = CreateAiControllerComponent(handle.slotIndex, handle.uniqueId, &brain.Data());
    // Links the controller to the NPC on its instance, which message handling and removal rely on.
    RefreshAiControllerNpcs();
    return controller;
  }

  ::test::NpcWorld world;
  // The settings name goals up to 5 and actions up to 70, while the domain text declares one of
  // each. That is enough for these tests, because the enabled bits are kept by index and do not
  // need a matching row.
  PackedController sentry{"ai-controller abort-on-deactivate 1\ngoap-keys 1 int truth\ngoap-action 1 1 pre 0 2\ngoap-goal 1 1\n",
                          kSentryGoals, kSentryActions};
};

// Goes from a whole section to altered ones. Each refusal must also name the right cause, so a
// check that fails for some other reason does not pass.
TEST_F(AiControllerTest, TheLoadCheckHoldsEveryPointerAndTheMaskWidths) {
  const char* why = nullptr;
  EXPECT_TRUE(CheckAiControllerData(&sentry.Data(), sentry.Section(), sentry.Size(), &why)) << why;
  EXPECT_EQ(sentry.Settings().domain->actionCount, 1u);
  struct Case {
    const char* name;
    std::vector<GoalUse> goals;
    std::vector<ActionUse> actions;
    const char* fault;  ///< null: accepted
  };
  // The limits follow from the mask widths: 32 bits for goals, so 31 is the last index, and four
  // 32-bit words for actions, so 127 is the last. A negative action type ends the list, and the
  // 500 behind it is never looked at.
  const Case cases[] = {
      {"a goal index of 31", {{31, true, 0}}, {}, nullptr},
      {"a goal index of 32", {{32, true, 0}}, {}, "planner settings: a goal entry names a goal outside 0-31"},
      {"a negative goal index", {{-1, true, 0}}, {}, "planner settings: a goal entry names a goal outside 0-31"},
      {"an action index of 127", {}, {{127, true}}, nullptr},
      {"an action index of 128", {}, {{128, true}}, "planner settings: an action entry names an action outside 0-127"},
      {"a negative type ends the actions", {}, {{-1, true}, {500, true}}, nullptr},
  };
  for (const Case& c : cases) {
    const PackedController packed("", c.goals, c.actions);
    // Cleared for each case, so the text of an earlier fault cannot be taken for this one's.
    why = nullptr;
    EXPECT_EQ(CheckAiControllerData(&packed.Data(), packed.Section(), packed.Size(), &why), c.fault == nullptr) << c.name;
    if (c.fault != nullptr) {
      EXPECT_STREQ(why, c.fault) << c.name;
    }
  }

  // Cut short, the record's own script values, its settings or the record fall outside.
  const PackedController values("ai-controller script-value 9 4\nai-controller script-value 10 5\n");
  // The section is made to end right behind the record. The record itself still fits, but the
  // script values it points to now lie outside.
  const auto* end = reinterpret_cast<const uint8_t*>(&values.Data()) + sizeof(AiControllerData);
  EXPECT_FALSE(CheckAiControllerData(&values.Data(), values.Section(), static_cast<size_t>(end - values.Section()), &why));
  EXPECT_STREQ(why, "AI controller data: the script values lie outside the section");
  const auto* settings = reinterpret_cast<const uint8_t*>(&sentry.Settings());
  // The section starts 4 bytes into the settings record, so the record begins before it. The size
  // shrinks by the same distance, which leaves the section's end where it was.
  EXPECT_FALSE(CheckAiControllerData(&sentry.Data(), settings + 4, sentry.Size() - static_cast<size_t>(settings + 4 - sentry.Section()), &why));
  EXPECT_STREQ(why, "planner settings: the record lies outside the section");
  // Four bytes cannot hold the controller record, so the check stops before it follows any
  // pointer.
  EXPECT_FALSE(CheckAiControllerData(&sentry.Data(), sentry.Section(), 4, &why));
  EXPECT_STREQ(why, "AI controller data: the record lies outside the section");

  // The copy is passed as its own section with its exact size, so the record passes and only the
  // missing domain is left to be refused.
  GoapSettings noDomain = sentry.Settings();
  noDomain.domain = nullptr;
  EXPECT_FALSE(CheckGoapSettings(&noDomain, &noDomain, sizeof noDomain, &why));
  EXPECT_STREQ(why, "planning domain: the header lies outside the section");
}

// Reads back what the text lines became in the packed record, then gives the line reader input it
// has to refuse.
TEST_F(AiControllerTest, TheWriterLaysOutTheReadableLines) {
  const PackedController brain("ai-controller script 4242\nai-controller graph 77\nai-controller script-value 12 99\n");
  const AiControllerData& data = brain.Data();
  EXPECT_EQ(data.scriptSection, 4242u);
  // A single graph line sets two fields: the flag that the graph drives the controller and the
  // graph's id.
  EXPECT_EQ(data.graphDrives, 1);
  EXPECT_EQ(data.actionGraph, 77u);
  EXPECT_EQ(data.abortPlanOnDeactivate, 0u);
  ASSERT_NE(data.scriptValues.Get(), nullptr);
  ASSERT_EQ(data.scriptValues->count, 1u);
  EXPECT_EQ(data.scriptValues->Entries()[0].memberName, 12);
  EXPECT_EQ(*data.scriptValues->Find(12), 99u);
  EXPECT_EQ(sentry.Data().abortPlanOnDeactivate, 1u);
  // Without any script-value line there is no table at all, so code that reads the values must
  // expect a null pointer.
  EXPECT_EQ(sentry.Data().scriptValues.Get(), nullptr);

  packer::AiControllerSource source;
  std::string problem;
  // In turn: an unknown word, a word where a number belongs, a value line that lacks its second
  // number, and a line with nothing after the keyword.
  for (const char* line : {"speed 3", "script x", "script-value 4", ""}) {
    std::istringstream in(line);
    EXPECT_FALSE(packer::ReadAiControllerLine("ai-controller", in, &source, &problem)) << line;
  }
  std::istringstream words("9 1.0");
  EXPECT_FALSE(packer::ReadAiControllerLine("npc-speed", words, &source, &problem)) << "neither kind of line";
}

// Each refusal uses arguments that are right except for one, and the final creation on the same
// instance shows that nothing else stood in the way.
TEST_F(AiControllerTest, BirthNeedsADefinitionAFreeSlotAndAiRunning) {
  AiControllerComponent* brain = Brain(10, sentry);
  ASSERT_NE(brain, nullptr);
  EXPECT_EQ(GetInstanceAiController(brain->instance), brain);
  EXPECT_EQ(brain->npc, GetInstanceNpcComponent(brain->instance));
  EXPECT_EQ(brain->data, &sentry.Data());
  // The default wait between replans, which is also handed to the agent as its creation value.
  EXPECT_FLOAT_EQ(brain->replanInterval, 2.0f / 3.0f);
  ASSERT_NE(brain->Agent(), nullptr);
  EXPECT_FLOAT_EQ(brain->Agent()->CreationValue(), brain->replanInterval);
  EXPECT_EQ(brain->Agent()->Owner(), brain);
  // Minus one stands for no goal yet, since 0 is a real goal index.
  EXPECT_EQ(brain->Agent()->LastGoal(), -1);
  EXPECT_EQ(brain->ScriptObject(), nullptr);  // the definition names no class

  const zyn::InstanceHandle& handle = brain->instance->handle;
  // An instance holds at most one controller; the second creation is refused and the first stays
  // in place.
  EXPECT_EQ(CreateAiControllerComponent(handle.slotIndex, handle.uniqueId, &sentry.Data()), nullptr) << "slot taken";
  zyn::Instance& other = world.AddInstance(11, {0, 0, 0, 0});
  EXPECT_EQ(CreateAiControllerComponent(other.handle.slotIndex, other.handle.uniqueId, nullptr), nullptr);
  // The slot is right but the unique id is not, as with a handle kept after its slot was given to
  // another instance.
  EXPECT_EQ(CreateAiControllerComponent(other.handle.slotIndex, other.handle.uniqueId + 1, &sentry.Data()), nullptr)
      << "no such instance";
  {
    ControllerSuppressedShell suppressed;
    zyn::ScopedService<NpcShell> use(NpcShellSlot(), suppressed);
    EXPECT_EQ(CreateAiControllerComponent(other.handle.slotIndex, other.handle.uniqueId, &sentry.Data()), nullptr);
  }
  // The same call that failed under the suppressed shell succeeds once the scope has put the
  // former shell back.
  EXPECT_NE(CreateAiControllerComponent(other.handle.slotIndex, other.handle.uniqueId, &sentry.Data()), nullptr);
  EXPECT_EQ(AiControllerComponentArray().Count(), 2u);

  RemoveAiControllerComponent(other);
  EXPECT_EQ(GetInstanceAiController(&other), nullptr);
  RemoveAiControllerComponent(other);  // nothing left to remove
  EXPECT_EQ(AiControllerComponentArray().Count(), 1u);
}

// Agents whose settings name the same domain share one registry entry. An agent's goal and action
// bits are worked out when settings are applied, from the entry's flags and the masks in the
// registry.
TEST_F(AiControllerTest, SettingsSwitchGoalsAndActionsThroughTheDomainEntry) {
  AiControllerComponent* first = Brain(10, sentry);
  ASSERT_NE(first, nullptr);
  GOAP::DomainRegistry& registry = GOAP::GetDomainRegistry();
  ASSERT_EQ(registry.Count(), 1u);
  EXPECT_EQ(first->Agent()->DefinitionIndex(), 0);
  // Entries are keyed by the address of the domain data.
  EXPECT_EQ(registry.At(0).key, sentry.Settings().domain.Get());
  ASSERT_NE(registry.At(0).definition, nullptr) << "the entry reads its domain";
  EXPECT_EQ(first->Agent()->Definition(), registry.At(0).definition);
  EXPECT_EQ(registry.At(0).definition->actionCount, 1u);
  EXPECT_EQ(registry.At(0).definition->keys.keyCount, 2u);
  GoapAgent& agent = *first->Agent();
  EXPECT_TRUE(agent.IsGoalEnabled(0));
  EXPECT_TRUE(agent.IsGoalEnabled(3));
  EXPECT_FALSE(agent.IsGoalEnabled(5)) << "listed with its enabled bit clear";
  EXPECT_TRUE(agent.IsActionEnabled(2));
  EXPECT_FALSE(agent.IsActionEnabled(70));

  // A second agent of the domain shares its entry; the domain's own mask switches a goal off
  // whatever its flag says, for every agent the settings reach from then on.
  registry.At(0).goalMask = 1u << 3;
  // Action 70 is bit 70 - 64 = 6 of word 2.
  registry.At(0).actionMask[2] = 1u << (70 - 64);
  AiControllerComponent* second = Brain(11, sentry);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(registry.Count(), 1u);
  EXPECT_EQ(second->Agent()->DefinitionIndex(), 0);
  EXPECT_FALSE(second->Agent()->IsGoalEnabled(3));
  EXPECT_TRUE(second->Agent()->IsGoalEnabled(0));

  // Settings of another domain append one entry; what they do not list keeps its bit.
  const PackedController other("", {{0, false, 1}});
  // Done before the switch, to show that goal 9, absent from the new settings, stays off just as
  // goal 3 stays on. Only goal 0 is listed there, and it is switched off.
  agent.SetGoalEnabled(9, false);
  first->SetGoapSettings(&other.Settings());
  EXPECT_EQ(registry.Count(), 2u);
  EXPECT_EQ(agent.DefinitionIndex(), 1);
  EXPECT_EQ(first->Settings(), &other.Settings());
  EXPECT_FALSE(agent.IsGoalEnabled(0));
  EXPECT_TRUE(agent.IsGoalEnabled(3));
  EXPECT_FALSE(agent.IsGoalEnabled(9));
}

// Takes the default planner through the order the controller uses: check the goal, find a plan,
// install it, start its steps, update it.
TEST_F(AiControllerTest, TheDefaultPlannerSearchesTheDomainAndRunsThePlan) {
  // Goal 0 wants key 1 set; action 0 sets it, action 1 (not in the settings) would too.
  const PackedController planner("goap-keys 1 int truth\ngoap-action 1 1\ngoap-action 1 1\ngoap-goal 1 1\n",
                                 {{0, true, 5}}, {{0, true}});
  AiControllerComponent* brain = Brain(10, planner);
  ASSERT_NE(brain, nullptr);
  GoapAgent& agent = *brain->Agent();
  GoapPlannerSteps& steps = GetGoapPlannerSteps();
  // Passed by reference, since a check may change the goal's priority.
  int32_t priority = 5;
  EXPECT_TRUE(steps.CheckGoal(agent, 0, priority)) << "a goal without a test may be pursued";
  EXPECT_FALSE(steps.CheckGoal(agent, 1, priority)) << "no such goal";
  WorldState start{};
  std::unique_ptr<GoapPlan> plan = steps.FindPlan(agent, 0, -1.0f, start);
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(plan->Goal(), 0);
  // A limit of -1 leaves the cost open, while 0.5 lies below what the single step costs.
  EXPECT_EQ(steps.FindPlan(agent, 0, 0.5f, start), nullptr) << "dearer than the limit";
  EXPECT_EQ(steps.StartSteps(agent), GoapAgent::kFailed) << "no plan to start";

  // Ownership passes to the agent, so the local plan is empty afterwards and the tests go through
  // agent.Plan().
  steps.InstallPlan(agent, std::move(plan));
  ASSERT_NE(agent.Plan(), nullptr);
  EXPECT_NE(agent.Flags() & GoapAgent::kPlanNeedsStart, 0);
  EXPECT_EQ(steps.StartSteps(agent), kGoapRunning) << "a plain action runs";
  bool restart = false;
  EXPECT_EQ(steps.UpdatePlan(agent, restart, 0.1f), kGoapRunning);
  // The flag works in both directions: true on the way in asks for the plan to end, and the call
  // sets it to false once that is done.
  restart = true;
  EXPECT_EQ(steps.UpdatePlan(agent, restart, 0.1f), GoapAgent::kNoPlan) << "the restart ends the plan first";
  EXPECT_FALSE(restart);
  EXPECT_EQ(agent.Plan(), nullptr);
}

// A goal check that names the instance the goal is about, as the approach check does.
bool NameTheGoalsInstance(GoapAgent&, GoapActionParams& goal) {
  // Slot 7 is easy to tell from the 0 of parameters that no check has filled in.
  goal.target = {7, 3};
  return true;
}

// What a goal check writes is kept for the next search, but only for the goal that was checked
// last. The three searches cover the same goal, another goal after it, and the first goal after
// another one was checked.
TEST_F(AiControllerTest, ThePlanStartsFromWhatItsGoalsCheckFilledIn) {
  constexpr int32_t kFillingKind = 23;
  // The table of goal kinds is global, so the previous entry is kept and put back at the end.
  const GoapGoalKind previous = GoapGoalKindAt(kFillingKind);
  RegisterGoapGoalKind(kFillingKind, {&NameTheGoalsInstance});
  // Goal 0's check fills its parameters; goal 1 wants the same fact with no check of its own.
  const PackedController planner("goap-keys 1 int truth\ngoap-action 1 1\ngoap-goal 1 1 kind 23\ngoap-goal 1 1\n",
                                 {{0, true, 5}, {1, true, 4}}, {{0, true}});
  AiControllerComponent* brain = Brain(10, planner);
  ASSERT_NE(brain, nullptr);
  GoapAgent& agent = *brain->Agent();
  GoapPlannerSteps& steps = GetGoapPlannerSteps();
  const WorldState start{};
  int32_t priority = 5;

  ASSERT_TRUE(steps.CheckGoal(agent, 0, priority));
  std::unique_ptr<GoapPlan> plan = steps.FindPlan(agent, 0, -1.0f, start);
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(plan->DefaultParams().target.slotIndex, 7u) << "the root step's parameters are the goal's";
  EXPECT_EQ(plan->DefaultParams().key, 1) << "beside the goal's fact";

  // What one goal's check filled in is not handed to a plan for another goal.
  ASSERT_TRUE(steps.CheckGoal(agent, 0, priority));
  // Goal 0 was checked last and goal 1 is planned, so the target must be the empty one.
  plan = steps.FindPlan(agent, 1, -1.0f, start);
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(plan->DefaultParams().target.slotIndex, 0u);
  // Goal 1 has no check function, yet checking it is enough to end goal 0's claim to the stored
  // parameters.
  ASSERT_TRUE(steps.CheckGoal(agent, 1, priority));
  plan = steps.FindPlan(agent, 0, -1.0f, start);
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(plan->DefaultParams().target.slotIndex, 0u) << "goal 0 was not the one checked last";
  RegisterGoapGoalKind(kFillingKind, previous);
}

// Plans with the sample data as it is shipped, so a change to the sentry's goals or actions that
// breaks its plan shows up here.
TEST_F(AiControllerTest, TheSampleSentryPlansAnEngagementAfterAPatrol) {
  std::ifstream file(std::string(VALLORN_SOURCE_DATA_PATH) + "/objects/sentry.object.txt");
  ASSERT_TRUE(file.good());
  std::stringstream text;
  text << file.rdbuf();
  packer::ObjectContents object;
  std::string error;
  ASSERT_TRUE(packer::ParseObjectSource(text.str(), "sentry.object.txt", &object, &error)) << error;
  ASSERT_TRUE(object.aiController.has_value());
  // Its steps are script classes of the script package, which is not loaded here: an action
  // whose class is missing is never chosen, so the planning shape is tested without them
  // (GoapScriptedActionTest runs the classes).
  for (packer::GoapActionSource& action : object.aiController->settings.domain.actions) {
    // The two conditions must differ, so exactly one of them holds: a script action has a class
    // and a negative native kind, a native action has class 0 and a kind of 0 or more.
    EXPECT_NE(action.scriptClass == 0u, action.nativeClass < 0) << "a script class or a native kind";
    // Has to happen before the source is packed below, because the packed section is built from
    // these values.
    action.scriptClass = 0;
  }
  const PackedController watch(*object.aiController);
  const char* why = nullptr;
  ASSERT_TRUE(CheckAiControllerData(&watch.Data(), watch.Section(), watch.Size(), &why)) << why;
  EXPECT_EQ(watch.Data().abortPlanOnDeactivate, 1u);
  EXPECT_EQ(watch.Settings().domain->goalCount, 6u)
      << "three script goals, the native approach, the native engagement and the call for help";

  AiControllerComponent* brain = Brain(10, watch);
  ASSERT_NE(brain, nullptr);
  WorldState start{};
  // No limit is set and no fact holds at the start, so the plan must bring about everything goal 2
  // needs.
  std::unique_ptr<GoapPlan> plan = GetGoapPlannerSteps().FindPlan(*brain->Agent(), 2, -1.0f, start);
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(plan->StepCount(), 2u) << "patrol, then engage";

  // The first text has an unknown key type and the second an unknown controller word; the parser
  // must refuse the whole file for either.
  packer::ObjectContents broken;
  EXPECT_FALSE(packer::ParseObjectSource("id 64\ngoap-keys 0 feeling\n", "x.object.txt", &broken, &error));
  EXPECT_FALSE(packer::ParseObjectSource("id 64\nai-controller speed 3\n", "x.object.txt", &broken, &error));
}

// Plans the same goal from two starting states, where the only difference is one fact. The plan is
// compared by the native kinds of its steps, in the order they are taken.
TEST_F(AiControllerTest, TheSamplePatrolmanLeavesHisCoverBeforeHeWalksHisRound) {
  const std::string folder = VALLORN_SOURCE_DATA_PATH;
  std::ifstream file(folder + "/objects/patrolman.object.txt");
  ASSERT_TRUE(file.good());
  std::stringstream text;
  text << file.rdbuf();
  packer::ObjectContents object;
  std::string error;
  ASSERT_TRUE(packer::ParseObjectSourceInFolder(text.str(), "objects/patrolman.object.txt", folder, &object, &error))
      << error;
  ASSERT_TRUE(object.aiController.has_value());
  for (packer::GoapActionSource& action : object.aiController->settings.domain.actions) action.scriptClass = 0;
  const PackedController patrolman(*object.aiController);
  // His round's walk needs a waypoint set; here it may always be walked.
  const ScopedGoapActionKind walk(8, {&zyn::ReturnTrue, nullptr});
  AiControllerComponent* brain = Brain(10, patrolman);
  ASSERT_NE(brain, nullptr);
  const GoapAgentDefinition& definition = *brain->Agent()->Definition();
  constexpr int32_t kRoundGoal = 6;
  constexpr uint32_t kInCoverFact = 8;
  // Ties the goal number used here to the data file. If the goals are reordered there, this fails
  // before the plans are compared.
  ASSERT_EQ(definition.Goal(kRoundGoal)->nativeKind, 5) << "his round is the native patrol";
  struct Case {
    const char* name;
    bool inCover;
    std::vector<int32_t> kinds;
  };
  const Case cases[] = {
      {"out of cover he walks at once", false, {8}},
      {"in cover he leaves it first", true, {27, 8}},
  };
  for (const Case& c : cases) {
    WorldState start{};
    // Sets bit 8 of the truths, the value 256, and leaves all other facts false.
    if (c.inCover) start.truths |= 1u << kInCoverFact;
    std::unique_ptr<GoapPlan> plan = GetGoapPlannerSteps().FindPlan(*brain->Agent(), kRoundGoal, -1.0f, start);
    ASSERT_NE(plan, nullptr) << c.name;
    std::vector<int32_t> kinds;
    // A step stores only its action type, so the native kind is looked up in the definition's row
    // for that type.
    for (uint8_t i = 0; i < plan->StepCount(); ++i) kinds.push_back(definition.Row(plan->StepAt(i)->actionType)->nativeClass);
    EXPECT_EQ(kinds, c.kinds) << c.name;
  }
}

// The five domains have equal contents and differ only in address, which is what the registry
// compares. Capacity changes only when an entry no longer fits: 1, 2, 4, still 4 for the fourth,
// then 8.
TEST_F(AiControllerTest, TheRegistryGrowsByDoubling) {
  GOAP::DomainRegistry& registry = GOAP::GetDomainRegistry();
  const GoapDomainData domains[5] = {};
  std::vector<uint32_t> capacities;
  for (const GoapDomainData& domain : domains) {
    registry.FindOrAppend(&domain);
    capacities.push_back(registry.Capacity());
  }
  EXPECT_EQ(capacities, (std::vector<uint32_t>{1, 2, 4, 4, 8}));
  EXPECT_EQ(registry.Find(&domains[3]), 3);
  // Asking again for a known domain returns its index and adds nothing, so the count stays at 5.
  EXPECT_EQ(registry.FindOrAppend(&domains[3]), 3);
  EXPECT_EQ(registry.Count(), 5u);
}

// Applying settings always disturbs the agent's schedule, even when they are the settings it
// already has. With a plan, the plan ends as failed and the wait is over; without one, the wait is
// only shortened.
TEST_F(AiControllerTest, ASettingsSwitchEndsThePlanAndBringsTheNextOneSoon) {
  AiControllerComponent* brain = Brain(10, sentry);
  ASSERT_NE(brain, nullptr);
  GoapAgent& agent = *brain->Agent();
  auto plan = std::make_unique<GoapPlan>();
  // A plan without steps is enough here, since only its goal and its ending are looked at.
  plan->Init(&agent, 3, GoapActionParams{}, 2.0f, 0, nullptr);
  agent.SetPlan(std::move(plan));
  agent.SetFlags(GoapAgent::kPlanNeedsStart);
  agent.SetCommitTime(0.3f);
  brain->SetGoapSettings(&sentry.Settings());
  EXPECT_EQ(agent.Plan(), nullptr);
  EXPECT_EQ(agent.LastGoal(), 3);
  EXPECT_FALSE(agent.LastSucceeded());
  EXPECT_EQ(agent.Flags() & GoapAgent::kPlanNeedsStart, 0);
  EXPECT_LE(agent.CommitTime(), 0.0f);

  // Without a plan a running wait is cut to a random share of half a second.
  for (int i = 0; i < 20; ++i) {
    // Set again in every round because the call before it has cut the wait. The share is random,
    // so twenty rounds test the range and not one value.
    agent.SetCommitTime(5.0f);
    brain->SetGoapSettings(&sentry.Settings());
    EXPECT_GE(agent.CommitTime(), 0.0f);
    EXPECT_LT(agent.CommitTime(), 0.5f);
  }
}

// Deactivation makes both NPCs inactive, but only the controller whose definition has the abort
// word set asks for its plan to be ended.
TEST_F(AiControllerTest, MessagesSwitchTheNpcAndAskForTheAbortWhenTheDefinitionSaysSo) {
  const zyn::EventId deactivate = zyn::MakeEventId("evActionDeactivate");
  const zyn::EventId reactivate = zyn::MakeEventId("evActionReactivate");
  const PackedController keeps("", {{0, true, 1}});
  AiControllerComponent* aborting = Brain(10, sentry);
  AiControllerComponent* keeping = Brain(11, keeps);
  ASSERT_NE(aborting, nullptr);
  ASSERT_NE(keeping, nullptr);

  // Before the frame links the NPC, messages are ignored.
  NpcComponent* npc = aborting->npc;
  // The NPC's pointer is kept in a local variable first, so its state can still be read while the
  // controller has lost the link.
  aborting->npc = nullptr;
  aborting->HandleMessage(deactivate, 0);
  EXPECT_TRUE(npc->active);
  EXPECT_FALSE(aborting->abortPlanPending);

  RefreshAiControllerNpcs();
  // Sends the message by slot and unique id, as a caller that only has the handle would, where the
  // other calls go to the component directly.
  DispatchAiControllerMessage(aborting->instance->handle.slotIndex, aborting->instance->handle.uniqueId, deactivate, 0);
  EXPECT_FALSE(aborting->npc->active);
  EXPECT_TRUE(aborting->abortPlanPending);
  keeping->HandleMessage(deactivate, 0);
  EXPECT_FALSE(keeping->npc->active);
  EXPECT_FALSE(keeping->abortPlanPending) << "a zero abort word keeps the plan";

  aborting->HandleMessage(reactivate, 0);
  EXPECT_TRUE(aborting->npc->active);
}

// Two controllers are removed in the same way, and only one has its instance marked for removal.
// Both NPCs end up dead, but the death is reported only for the unmarked one.
TEST_F(AiControllerTest, RemovalEndsTheNpcSilentlyOnlyWhenItsInstanceIsQueuedAndDestroysThePlansActions) {
  AiControllerComponent* killed = Brain(10, sentry);
  AiControllerComponent* removed = Brain(11, sentry);
  ASSERT_NE(killed, nullptr);
  ASSERT_NE(removed, nullptr);
  // The NPCs and instances are taken from the controllers now, because the controllers no longer
  // exist when the results are checked.
  NpcComponent* killedNpc = killed->npc;
  NpcComponent* removedNpc = removed->npc;
  zyn::Instance& killedInstance = *killed->instance;
  zyn::Instance& removedInstance = *removed->instance;
  // The removed NPC's plan runs an action: removal destroys it without stopping it.
  auto plan = std::make_unique<GoapPlan>();
  const GoapPlanStep step{};
  plan->Init(removed->Agent(), 1, GoapActionParams{}, 1.0f, 1, &step);
  int stops = 0;
  bool destroyed = false;
  auto* action = new StopCountingAction(*plan, stops, destroyed);
  // From here the plan owns the action, and the agent owns the plan once it is set below, so
  // removing the controller destroys both.
  ASSERT_TRUE(plan->Push(action));
  plan->SetCurrentAction(action);
  removed->Agent()->SetPlan(std::move(plan));

  removedInstance.flags |= zyn::Instance::kQueuedForRemoval;
  RemoveAiControllerComponent(removedInstance);
  RemoveAiControllerComponent(killedInstance);
  EXPECT_TRUE(removedNpc->dead);
  EXPECT_TRUE(killedNpc->dead);
  EXPECT_TRUE(destroyed);
  // Destroying the action does not call Stop, so anything an action must undo when its controller
  // is removed belongs in its destructor.
  EXPECT_EQ(stops, 0);
  const std::vector<int32_t> removedKinds = world.status.Kinds(removedNpc);
  const std::vector<int32_t> killedKinds = world.status.Kinds(killedNpc);
  EXPECT_EQ(std::count(removedKinds.begin(), removedKinds.end(), kNpcDied), 0) << "no death for a removed NPC";
  EXPECT_EQ(std::count(killedKinds.begin(), killedKinds.end(), kNpcDied), 1);
  // The complement is computed as an int, so it is cast back to the width of the flags. The mark
  // is taken off again before the world is torn down.
  removedInstance.flags &= static_cast<uint16_t>(~zyn::Instance::kQueuedForRemoval);
}

}  // namespace
