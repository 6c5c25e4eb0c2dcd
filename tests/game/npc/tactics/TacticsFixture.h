#pragma once
// The tactics tests' fixture: a sentry whose state control takes requests (request 372 starts,
// any other is refused), its AI controller and agent, a one-step plan whose default parameters
// are the action's wanted effect, and the open fake navigation.
//
//   GOAP::StimulusGoal& e = Effect<GOAP::StimulusGoal>();
//   auto look = Make<Action_Investigate>();
//   FinishRequests(1);                       // the animation it asked for ends as done

#include <memory>

#include "engine/core/variables/VariableRef.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/goap/GoapAction.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapCandidate.h"
#include "game/npc/goap/GoapKindTables.h"
#include "game/npc/goap/GoapPlan.h"
#include "tests/game/npc/FakeNavigation.h"
#include "tests/game/npc/statecontrol/NpcStateControlFixture.h"
#include "tests/support/MiddlewareSystemFixture.h"

namespace test {

/// The request id the sentry's state control starts; any other is refused.
inline constexpr int32_t kStartingRequest = kTurnInPlace;
inline constexpr int32_t kRefusedRequest = 374;

class TacticsTest : public NpcStateControlTest {
 protected:
  TacticsTest() {
    npc = Spawn(rig.Load({Sentry()}), 1);
    data.Data().attackRangeBase = 100000.0f;  // every threat of the tests lies within reach
    controller.npc = npc;
    agent->SetOwner(&controller);
    navigation.areaAt = [](const zyn::Vector3&) { return 3u; };
    navigation.closestPoint = [](uint32_t, const zyn::Vector3& p) { return p; };
    navigation.nearestNavigable = [](const zyn::Vector3& p) { return p; };
    Replan();
  }
  ~TacticsTest() override { action.reset(); }

  /// A fresh plan over the current wanted effect.
  void Replan() {
    action.reset();
    GoapPlanStep step;
    step.actionType = kActionRow;
    plan.Init(agent.get(), 0, wanted, 1.0f, 1, &step);
  }
  template <class Form>
  Form& Wanted() {
    return *reinterpret_cast<Form*>(&wanted);
  }
  /// The action of the plan's step over the wanted effect.
  template <class ActionClass>
  ActionClass& Make() {
    Replan();
    auto* made = new ActionClass(plan, 0, kActionRow);
    action.reset(made);
    return *made;
  }
  /// The row's precondition over the wanted effect (written in place); the step's requirement
  /// records in `scratch`.
  bool Precondition(int32_t kind) {
    scratch = GoapPlanStep{};
    agent->Candidates().scratchStep = &scratch;
    float cost = 0.0f;
    // The planner hands the wanted effect over in place, as the step's parameters.
    const bool usable = GOAP::ActionKindTable[static_cast<size_t>(kind)].precondition(*agent, wanted, wanted, cost);
    agent->Candidates().scratchStep = nullptr;
    return usable;
  }
  /// The running animation commands end with `status`; the state control takes requests again.
  void FinishRequests(int32_t status) {
    for (NpcRequestSlot& t : npc->commandTickets)
      if (t.link == &t && t.status == NpcRequestSlot::kRunning) t.Report(status, "test");
    npc->stateControl->Start();
    npc->transitionAcceptedFrame = NpcComponent::kNoAcceptedFrame;  // as in a later frame
  }
  void After(uint32_t ms) { rig.clock.playMs += ms; }
  int32_t IntVariable(const char* name) { return zyn::VariableRef::MakeInstanceVariable(*npc->instance, name).GetInt(); }
  bool BoolVariable(const char* name) { return zyn::VariableRef::MakeInstanceVariable(*npc->instance, name).GetBool() != 0; }
  /// Whether the agent keeps the action's row from the wanted effect.
  bool Barred() { return agent->FactCount() > 0; }

  static constexpr int32_t kActionRow = 5;
  ScopedMiddlewareSystem middleware{bfx::SystemParams{}};
  FakeNavigation navigation;
  UseFakeNavigation useNavigation{navigation};
  NpcComponent* npc = nullptr;
  AiControllerComponent controller;
  std::unique_ptr<GoapAgent> agent = GoapAgent::Create(0.0f);
  GoapActionParams wanted{};
  GoapPlan plan;
  GoapPlanStep scratch;
  std::unique_ptr<GOAP::Action> action;
};

}  // namespace test
