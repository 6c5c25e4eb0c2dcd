// One frame of planning for 100 NPCs (the NPC array's size) over a domain of 31 actions whose
// rows name the native kinds built so far: the go-to, take-off, hover, landing and fly-to, idle,
// input action, cover entry and exit, guard ally, call for help, defensive stance and the six
// close attacks (charge, melee, seize, fly-by, heroic, jump), beside plain rows. The NPCs stand in pairs of foes at fixed distances (inside, on and beyond the
// approach band) on a fake navigation that answers every area at once; every third one may fly
// in two dimensions, and every fifth pair has no target. Each plans its most urgent goal: the first by priority that its start
// state lacks and whose native goal check passes (approach, engage, hostile target, boost,
// grounded). The reference runs the same goal checks and preconditions through the agent, but
// searches best-first over a priority queue of partial plans, each a full copy. Both print the
// plans found, their summed cost, the goals planned by native kind and the close attacks in
// the plans by kind, which must agree.

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "bench/goap_planner/CopyingPlanSearch.h"
#include "engine/core/variables/VariableRef.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapCandidate.h"
#include "game/npc/goap/GoapDefinition.h"
#include "game/npc/goap/GoapKindRegistry.h"
#include "game/npc/goap/GoapPlan.h"
#include "game/npc/goap/GoapSettings.h"
#include "game/npc/goap/WorldState.h"
#include "game/npc/statecontrol/NpcStateControl.h"
#include "tests/game/npc/FakeNavigation.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/game/npc/actions/FakeAttackWorld.h"
#include "tests/game/npc/goap/GoapSampleDomain.h"
#include "tests/game/npc/statecontrol/NpcStateControlFixture.h"
#include "tests/support/MiddlewareSystemFixture.h"

namespace goap_native_kinds {

constexpr uint32_t kNpcs = 100;
constexpr uint32_t kNow = 20000;
constexpr uint32_t kGround = 3;
constexpr float kPairSpacing = 5000.0f;
/// Foe distances by pair: inside the approach band [300, 900], on its edge, and beyond it.
constexpr std::array<float, 5> kFoeDistances = {400.0f, 900.0f, 1200.0f, 1800.0f, 2500.0f};
constexpr uint32_t kFlyerEvery = 3;
/// Every fifth pair has no target.
constexpr uint32_t kUnarmedPairEvery = 5;
constexpr uint32_t kHostileAlliance = test::NpcWorld::kHostileAlliance;
constexpr uint32_t kMaxSteps = kGoapMaxSteps;

// The sample watch's close combat: a melee move of 60 to 160 and a charge from 200 to 600
// (within 180 degrees ahead); the fly-by, jump, seize and heroic attack have no tuning, so
// their preconditions refuse.
const std::string kNpcLines = std::string(test::kSentryLines) +
                              "npc approach-flags 1\n"
                              "npc approach-min 300\n"
                              "npc approach-max 900\n"
                              "npc approach-give-up-factor 3\n"
                              "npc melee-combo-limit 3\n"
                              "npc melee-point-search-range 2000\n"
                              "npc melee-budget-extra -1\n"
                              "npc-melee-move 0 372 0 60 160 0 60 -45 45 0 180 1\n"
                              "npc charge-request 372\n"
                              "npc charge-attack-type 1\n"
                              "npc charge-max-start-distance 800\n"
                              "npc charge-band-min 200\n"
                              "npc charge-band-max 600\n"
                              "npc charge-view-angle 180\n"
                              "npc charge-max-angle 180\n";

// Keys: 0 closed in, 1 aloft, 2 dealt with, 3 armed, 4 alert, 5 ready, 6 rested, 7 steady,
// 8 struck, 9 in an attack's band. Goals by priority: close in (approach, 2), strike the target
// (engage, 1), deal with a hostile target (3), rest when no boost is needed (21), take to the
// air (grounded, 0).
const std::vector<std::string> kDomainLines = {
    "goap-keys 0 truth truth truth truth truth truth truth truth truth truth",
    "goap-action 0 1 pre 5 1 kind 2",         // 0  go-to (its precondition asks for ready = 0)
    "goap-action 0 1 kind 17",                // 1  fly-to: refuses a walkable move
    "goap-action 1 1 pre 5 1 kind 14",        // 2  take-off
    "goap-action 1 1 pre 3 1 kind 16",        // 3  hover
    "goap-action 5 1 pre 3 1",                // 4  plain
    "goap-action 5 1 pre 4 1 kind 0",         // 5  idle
    "goap-action 3 1",                        // 6  plain
    "goap-action 3 1 pre 4 1 kind 25",        // 7  input action
    "goap-action 4 1",                        // 8  plain
    "goap-action 2 1 kind 28",                // 9  call for help: no alarm to join
    "goap-action 2 1 pre 3 1 pre 4 1",        // 10 plain
    "goap-action 2 1 kind 21",                // 11 guard ally: nobody to guard
    "goap-action 6 1 pre 7 1 kind 26",        // 12 cover entry
    "goap-action 6 1 pre 3 1 kind 27",        // 13 cover exit
    "goap-action 7 1 pre 4 1",                // 14 plain
    "goap-action 6 1 kind 31",                // 15 defensive stance
    "goap-action 4 1 kind 15",                // 16 landing: not airborne
    "goap-action 2 1 pre 5 1 pre 7 1",        // 17 plain
    "goap-action 7 1 pre 3 1 pre 5 1",        // 18 plain
    "goap-action 3 1 pre 7 1",                // 19 plain
    "goap-action 4 1 pre 6 1",                // 20 plain
    "goap-action 5 1 pre 6 1 pre 7 1",        // 21 plain
    "goap-action 2 1 pre 6 1 kind 0",         // 22 idle
    "goap-action 1 1 pre 4 1 pre 7 1 kind 17",// 23 fly-to again
    "goap-action 8 1 pre 9 1 kind 3",         // 24 melee
    "goap-action 8 1 pre 9 1 kind 1",         // 25 charge
    "goap-action 8 1 pre 9 1 kind 5",         // 26 seize
    "goap-action 8 1 pre 9 1 kind 11",        // 27 fly-by
    "goap-action 8 1 pre 9 1 kind 22",        // 28 heroic
    "goap-action 8 1 pre 9 1 kind 30",        // 29 jump
    "goap-action 9 1 kind 2",                 // 30 go-to into the attack's band
    "goap-goal 0 1 kind 2",
    "goap-goal 1 1 kind 0",
    "goap-goal 2 1 kind 3",
    "goap-goal 6 1 kind 21",
    "goap-goal 8 1 kind 1",
    "goap-use-goal 0 30",
    "goap-use-goal 1 10",
    "goap-use-goal 2 20",
    "goap-use-goal 3 15",
    "goap-use-goal 4 25",
};
constexpr uint32_t kActions = 31;

/// Distinct fractions keep costs from tying, so both searches meet the same plan first.
float CostOf(uint32_t action) { return 1.0f + static_cast<float>(action % 5) * 0.5f + static_cast<float>(action) * 0.0137f; }

std::vector<std::string> DomainLines() {
  std::vector<std::string> lines = kDomainLines;
  for (uint32_t a = 0; a < kActions; ++a) lines.push_back("goap-use-action " + std::to_string(a) + " " + std::to_string(CostOf(a)));
  return lines;
}

/// NPC i's start: "alert" for every other pair, "steady" for every fourth NPC, and the flyers
/// rested (so that without a target they take to the air).
uint32_t StartTruths(uint32_t i) {
  return ((i / 2) % 2 == 0 ? 1u << 4 : 0u) | (i % 4 == 0 ? 1u << 7 : 0u) | (i % kFlyerEvery == 0 ? 1u << 6 : 0u);
}

struct Counters {
  uint32_t plans = 0;
  double cost = 0.0;
  std::array<uint32_t, kGoapGoalKinds> byGoalKind{};
  std::array<uint32_t, kGoapActionKinds> stepsByActionKind{};
};

/// The NPCs, their controllers and agents over the fixtures; built once per benchmark.
struct Scene {
  Scene() : sample(DomainLines()) {
    NpcComponentArray().Construct("NpcComponentArray");
    zyn::TransformComponentTable().Construct("TransformComponentArray");
    BattleConductor::Get().Reset();
    navigation.areaAt = [](const zyn::Vector3&) { return kGround; };
    navigation.nearestNavigable = [](const zyn::Vector3& p) { return p; };
    navigation.connected.insert({kGround, kGround});  // the ground is one walkable piece
    const auto& defs = rig.Load({test::Sentry()});
    for (uint32_t i = 0; i < kNpcs; ++i) {
      const float pair = static_cast<float>(i / 2) * kPairSpacing;
      const float x = i % 2 == 0 ? 0.0f : kFoeDistances[(i / 2) % kFoeDistances.size()];
      NpcComponent* npc = Spawn(defs, {pair, x, 0.0f, 0.0f});
      test::Upright(*npc->instance);  // the attacks test that both stand on one plane
      if (i % 2 == 1) npc->alliance = kHostileAlliance;
      npc->hasMover = true;
      npc->moveAllowed = true;
      npc->moverRunning = false;  // no move order yet: the go-to measures from where it stands
      auto mover = std::make_unique<test::FakeMover>();
      mover->area = kGround;
      mover->position = npc->instance->position;
      npc->locomotion.mover = std::move(mover);
      npc->locomotion.settings = std::make_unique<zyn::NavMoverSettings>();
      zyn::VariableRef(npc->instance->handle, "npc_canfly2d").SetBool(i % kFlyerEvery == 0 ? 1 : 0);
      npcs.push_back(npc);
    }
    for (uint32_t i = 0; i < kNpcs; ++i) {
      if ((i / 2) % kUnarmedPairEvery != kUnarmedPairEvery - 1) npcs[i]->SetTarget(npcs[i ^ 1u]->instance, true);
      controllers[i].npc = npcs[i];
      agents.push_back(GoapAgent::Create(1.0f));
      agents.back()->SetOwner(&controllers[i]);
      agents.back()->SetDefinition(0, &sample.Definition());
      agents.back()->SetSettings(&sample.Settings());
      WorldState start{};
      for (uint32_t key = 0; key < 8; ++key) {
        GoapValue truth{};
        truth.truth = (StartTruths(i) >> key) & 1u;
        WorldState::Set(start, sample.Definition().keys, static_cast<int32_t>(key), truth);
      }
      starts.push_back(start);
    }
  }
  ~Scene() {
    for (uint32_t i = 0; i < kNpcs; ++i) controllers[i].npc = nullptr;  // the NPCs go without dying
    NpcComponentArray().RemoveAll();
    BattleConductor::Get().Reset();
    zyn::TransformComponentTable().Construct("TransformComponentArray");
  }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  NpcComponent* Spawn(const test::PlacedDefinitions& defs, const zyn::Vector3& at) {
    data.Data().stateControlCount = 0;
    zyn::Instance& instance = rig.world.Add(nextId++, &test::ToNpc);
    instance.position = at;
    NpcComponent* npc = CreateNpcComponentWith(instance.handle.slotIndex, instance.handle.uniqueId, &data.Data(), nullptr);
    data.Data().stateControlDefinitions = defs.first;
    data.Data().stateControlCount = 1;
    npc->ReleaseStateControl();
    npc->stateControl = std::make_unique<NpcStateControl>(instance, defs.section);
    npc->stateControl->Start();
    return npc;
  }

  /// The most urgent goal of agent i: the first by priority its start lacks whose check
  /// passes, with the parameters the check filled; -1 when none.
  int32_t UrgentGoal(uint32_t i, GoapActionParams* params) {
    const GoapSettings& settings = sample.Record();
    const GoapAgentDefinition& definition = sample.Definition();
    int32_t best = -1;
    int32_t bestPriority = 0;
    for (uint32_t g = 0; g < settings.goalCount; ++g) {
      const GoapGoalSettings& entry = settings.goals[g];
      const GoapGoalRow* row = definition.Goal(entry.goal);
      if (row == nullptr || WorldState::Holds(starts[i], definition.keys, row->fact)) continue;
      if (best >= 0 && entry.priority <= bestPriority) continue;
      GoapActionParams filled{};
      if (!agents[i]->TestGoal(entry.goal, &filled, 0)) continue;
      best = entry.goal;
      bestPriority = entry.priority;
      *params = filled;
    }
    return best;
  }

  test::ScopedMiddlewareSystem middleware{bfx::SystemParams{}};
  test::FakeNavigation navigation;
  test::UseFakeNavigation useNavigation{navigation};
  test::StateControlRig rig;
  test::PackedNpcData data{kNpcLines};
  test::GoapSample sample;
  uint32_t nextId = test::kNpcId;
  std::vector<NpcComponent*> npcs;
  std::unique_ptr<AiControllerComponent[]> controllers = std::make_unique<AiControllerComponent[]>(kNpcs);
  std::vector<std::unique_ptr<GoapAgent>> agents;
  std::vector<WorldState> starts;
};

/// A plan found: its goal's kind, its cost and the native kinds of its actions.
void Count(Counters& c, const GoapAgentDefinition& definition, int32_t goal, float cost,
           const std::vector<int32_t>& actions) {
  ++c.plans;
  c.cost += cost;
  const int8_t kind = definition.Goal(goal)->nativeKind;
  if (kind >= 0 && static_cast<uint32_t>(kind) < kGoapGoalKinds) ++c.byGoalKind[static_cast<size_t>(kind)];
  for (const int32_t action : actions) {
    const int8_t native = definition.Row(action)->nativeClass;
    if (native >= 0 && static_cast<uint32_t>(native) < kGoapActionKinds) ++c.stepsByActionKind[static_cast<size_t>(native)];
  }
}

std::vector<int32_t> ActionsOf(GoapPlan& plan) {
  std::vector<int32_t> actions;
  for (uint8_t s = 0; s < plan.StepCount(); ++s) actions.push_back(plan.StepAt(s)->actionType);
  return actions;
}

void Report(benchmark::State& state, const Counters& c) {
  state.counters["plans_found"] = static_cast<double>(c.plans);
  state.counters["cost_sum"] = c.cost;
  state.counters["approach_plans"] = static_cast<double>(c.byGoalKind[2]);
  state.counters["take_off_plans"] = static_cast<double>(c.byGoalKind[0]);
  state.counters["hostile_plans"] = static_cast<double>(c.byGoalKind[3]);
  state.counters["rest_plans"] = static_cast<double>(c.byGoalKind[21]);
  state.counters["engage_plans"] = static_cast<double>(c.byGoalKind[1]);
  state.counters["melee_steps"] = static_cast<double>(c.stepsByActionKind[3]);
  state.counters["charge_steps"] = static_cast<double>(c.stepsByActionKind[1]);
  uint32_t others = 0;
  for (const int32_t kind : {5, 11, 22, 30}) others += c.stepsByActionKind[static_cast<size_t>(kind)];
  state.counters["other_attack_steps"] = static_cast<double>(others);
}

void BM_GoapPlannerNativeKinds(benchmark::State& state) {
  Scene scene;
  Counters counters;
  for (auto _ : state) {
    counters = {};
    for (uint32_t i = 0; i < kNpcs; ++i) {
      GoapActionParams params{};
      const int32_t goal = scene.UrgentGoal(i, &params);
      if (goal < 0) continue;
      GoapAgent& agent = *scene.agents[i];
      agent.PrepareSearch(&scene.starts[i]);
      std::unique_ptr<GoapPlan> plan = agent.FindPlan(goal, -1.0f, &params, kNow);
      if (plan == nullptr) continue;
      Count(counters, scene.sample.Definition(), goal, plan->TotalCost(), ActionsOf(*plan));
      benchmark::DoNotOptimize(plan.get());
    }
  }
  Report(state, counters);
}

// The reference domain: the same goal checks and preconditions, called through the agent; each
// step keeps the parameters its preconditions want, the state the world and the goal's.
class AgentDomain {
 public:
  struct State {
    WorldState world{};
    GoapActionParams rootParams{};
    GoapCondition goal{};
  };
  struct Step {
    int32_t action = 0;
    int32_t parent = -1;  // index of the step it serves among the pending ones; -1: the goal
    uint32_t slotInParent = 0;
    uint32_t satisfied = 0;  // the preconditions whose producers were simulated
    GoapActionParams childParams[kGoapParamSlots]{};
  };
  using Search = goap_reference::CopyingPlanSearch<AgentDomain>;

  AgentDomain(GoapAgent& agent, const GoapAgentDefinition& definition, const GoapSettingsList& settings)
      : agent_(agent), definition_(definition), settings_(settings) {}

  /// The search's start for the goal: the world, and the goal's fact in the root's parameters.
  State Start(int32_t goalIndex, const GoapActionParams& params, const WorldState& world) const {
    State state;
    state.world = world;
    state.goal = definition_.goals[goalIndex].fact;
    state.rootParams = params;
    state.rootParams.key = state.goal.key;
    state.rootParams.value = state.goal.value;
    return state;
  }

  static uint32_t NeedSlots(const Step&) { return kGoapParamSlots; }
  bool NeedHolds(const State& state, const Step& step, uint32_t slot) const {
    const GoapActionParams& wanted = step.childParams[slot];
    return wanted.key == kGoapNoKey || WorldState::Holds(state.world, definition_.keys, GoapCondition{wanted.key, wanted.value});
  }
  uint32_t UnmetNeeds(const State& state, const Step& step) const {
    const GoapActionRow& row = definition_.actions[step.action];
    uint32_t unmet = 0;
    for (uint32_t k = 0; k < row.preconditionCount && k < kGoapParamSlots; ++k) {
      const GoapCondition need{row.preconditions[k].key, step.childParams[k].value};
      if (need.key != kGoapNoKey && !WorldState::Holds(state.world, definition_.keys, need)) ++unmet;
    }
    return unmet;
  }
  void Apply(State& state, int32_t action) const {
    const GoapCondition& effect = *definition_.actions[action].effect;
    WorldState::Set(state.world, definition_.keys, effect.key, effect.value);
  }
  bool Reaches(const State& state, int32_t action) const {
    const GoapCondition& effect = *definition_.actions[action].effect;
    const bool writesGoal = effect.key == state.goal.key && WorldState::ValueEquals(definition_.keys, state.goal.key, effect.value, state.goal.value);
    return WorldState::Holds(state.world, definition_.keys, state.goal) || writesGoal;
  }

  void AddProducers(Search& search, const Search::Partial& from, int32_t parent, uint32_t slot) {
    if (!search.HasRoom(from, parent)) return;
    const GoapActionParams& wantedHere =
        parent >= 0 ? from.pending[static_cast<size_t>(parent)].childParams[slot] : from.state.rootParams;
    for (uint32_t e = 0; e < settings_.count; ++e) {
      const GoapActionSettings& entry = settings_.entries[e];
      if (entry.actionType < 0) break;
      const GoapActionRow* row = definition_.Row(entry.actionType);
      if (row == nullptr || row->effect == nullptr || row->effect->key != wantedHere.key) continue;
      if (!WorldState::ValueEquals(definition_.keys, wantedHere.key, row->effect->value, wantedHere.value)) continue;
      bool repeated = false;
      for (int32_t u : from.used) repeated = repeated || u == entry.actionType;
      if (parent >= 0 && repeated) continue;
      Search::Partial next = from;
      GoapActionParams& stepParams =
          parent >= 0 ? next.pending[static_cast<size_t>(parent)].childParams[slot] : next.state.rootParams;
      // The step under construction in the planner's own form, for the preconditions that
      // write the move they need before them.
      GoapPlanStep scratch;
      for (uint32_t k = 0; k < kGoapParamSlots; ++k) {
        scratch.childParams[k].key = k < row->preconditionCount ? row->preconditions[k].key : kGoapNoKey;
        if (k < row->preconditionCount) scratch.childParams[k].value = row->preconditions[k].value;
      }
      GoapSearchBuffer& buffer = agent_.Candidates();
      buffer.scratchCost = entry.baseCost;
      buffer.scratchAction = entry.actionType;
      buffer.scratchStep = &scratch;
      const bool usable = agent_.TestPreconditions(entry.actionType, stepParams, stepParams, 0);
      buffer.scratchStep = nullptr;
      if (!usable) continue;
      Step step;
      step.action = entry.actionType;
      step.parent = parent;
      step.slotInParent = slot;
      for (uint32_t k = 0; k < kGoapParamSlots; ++k) step.childParams[k] = scratch.childParams[k];
      next.pending.push_back(step);
      next.used.push_back(entry.actionType);
      next.cost += buffer.scratchCost;
      search.Push(next);
    }
  }

 private:
  GoapAgent& agent_;
  const GoapAgentDefinition& definition_;
  const GoapSettingsList& settings_;
};

void BM_GoapPlannerNativeKindsReference(benchmark::State& state) {
  Scene scene;
  Counters counters;
  for (auto _ : state) {
    counters = {};
    for (uint32_t i = 0; i < kNpcs; ++i) {
      GoapActionParams params{};
      const int32_t goal = scene.UrgentGoal(i, &params);
      if (goal < 0) continue;
      AgentDomain domain(*scene.agents[i], scene.sample.Definition(), scene.sample.Settings());
      AgentDomain::Search reference(domain, kMaxSteps);
      std::vector<int32_t> actions;
      const float cost = reference.Find(domain.Start(goal, params, scene.starts[i]), &actions);
      if (cost < 0.0f) continue;
      Count(counters, scene.sample.Definition(), goal, cost, actions);
    }
    benchmark::DoNotOptimize(&counters);
    benchmark::ClobberMemory();
  }
  Report(state, counters);
}

BENCHMARK(BM_GoapPlannerNativeKinds)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GoapPlannerNativeKindsReference)->Unit(benchmark::kMicrosecond);

}  // namespace goap_native_kinds
