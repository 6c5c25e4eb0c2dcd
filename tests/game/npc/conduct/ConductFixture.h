#pragma once
// The conduct actions' fixture: an NPC of the sentry definition facing -y at the origin with a
// subject 200 to its south-west, its AI controller and planning agent, a plan of one step
// whose parameters the test writes, requests played through a settable strike world, and the
// network offline.
//
//   Action_Taunt& taunt = Begin<Action_Taunt>();
//   strikes.record.status = NpcRequestSlot::kCompleted;

#include <gtest/gtest.h>

#include <memory>

#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/conduct/ConductSteps.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/goap/GoapAction.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapArgumentForms.h"
#include "game/npc/goap/GoapCandidate.h"
#include "game/npc/goap/GoapKindTables.h"
#include "game/npc/goap/GoapPlan.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/game/npc/actions/FakeStrikeWorld.h"

namespace test {

class ConductTest : public ::testing::Test {
 public:  // tables of cases change the fixture
  static constexpr uint32_t kNpcId = 10, kSubjectId = 20;

  ConductTest() {
    npc = world.Spawn(kNpcId, {0.0f, 0.0f, 0.0f, 0.0f});
    subject = &world.AddInstance(kSubjectId, {0.0f, -200.0f, 0.0f, 0.0f});
    controller.npc = npc;
    agent->SetOwner(&controller);
    GOAP::InstanceGoalOf(params).subject = subject->handle;
  }
  ~ConductTest() override { action.reset(); }

  NpcData& Data() { return world.data.Data(); }
  /// The action of the plan's one step, made anew over `params`.
  template <class ActionClass>
  ActionClass& Begin() {
    action.reset();
    GoapPlanStep step;
    step.actionType = 0;
    plan.Init(agent.get(), 0, params, 1.0f, 1, &step);
    auto* made = new ActionClass(plan, 0, 0);
    action.reset(made);
    return *made;
  }
  /// The row's precondition over `params`, with a scratch step for its requirement records.
  bool Precondition(int32_t row) {
    agent->Candidates().scratchStep = &scratch;
    float cost = 1.0f;
    const bool usable = GOAP::ActionKindTable[static_cast<size_t>(row)].precondition(*agent, params, params, cost);
    agent->Candidates().scratchStep = nullptr;
    return usable;
  }
  /// The plan's live parameters (what the running action reads).
  GoapActionParams& Live() { return plan.DefaultParams(); }
  /// Whether the action was barred from its wanted effect.
  bool Barred() { return agent->FactCount() > 0; }
  /// The clock moved on by `ms`.
  void Advance(uint32_t ms) { world.clock.now += ms; }

  NpcWorld world;
  FakeStrikeWorld strikes;
  zyn::ScopedService<NpcStrikeWorld> useStrikes{NpcStrikeWorldSlot(), strikes};
  NpcComponent* npc = nullptr;
  zyn::Instance* subject = nullptr;
  AiControllerComponent controller;
  std::unique_ptr<GoapAgent> agent = GoapAgent::Create(0.0f);
  GoapActionParams params{};
  GoapPlanStep scratch{};
  GoapPlan plan;
  std::unique_ptr<GOAP::Action> action;
};

}  // namespace test
