#pragma once
// An NPC facing +X at the origin and a target 100 ahead, both upright, with the attack
// world and the strike world faked, a plan of one step whose wanted effect names the target,
// and the helpers to run an attack kind's precondition or to make its action.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/npc/NpcSeams.h"
#include "game/npc/actions/ActionAttackBase.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapCandidate.h"
#include "game/npc/goap/GoapKindTables.h"
#include "game/npc/goap/GoapPlan.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/game/npc/actions/FakeAttackWorld.h"
#include "tests/game/npc/actions/FakeStrikeWorld.h"

namespace test {

class RecordedBarks final : public NpcSounds {
 public:
  void PlayCue(zyn::Instance&, int32_t) override {}
  void SetVoice(zyn::Instance&, uint16_t) override {}
  void PlayVoiceEntry(zyn::Instance&, uint32_t index) override { played.push_back(index); }
  std::vector<uint32_t> played;
};

class AttackFixture : public ::testing::Test {
 public:
  static constexpr int32_t kActionIndex = 4;

  AttackFixture() {
    zyn::TransformComponentTable().Construct("TransformComponentArray");
    npc = world.Spawn(10, {0, 0, 0, 0});
    target = &world.AddInstance(20, {100, 0, 0, 0});
    Upright(*npc->instance);
    Upright(*target);
    npc->hasMover = true;
    controller.npc = npc;
    agent->SetOwner(&controller);
    GOAP::AttackEffect& effect = GOAP::AttackEffectOf(params);
    effect.subject = target->handle;
    effect.chosenTarget = target->handle;
    effect.range = 150.0f;
  }
  ~AttackFixture() override {
    action.reset();
    zyn::TransformComponentTable().Construct("TransformComponentArray");
  }
  NpcData& Data() { return world.data.Data(); }
  /// The kind's precondition for `params` as the wanted effect; the approach record after.
  bool Precondition(int32_t kind, float* cost = nullptr) {
    float c = 1.0f;
    GoapActionParams stepParams{};
    scratch = GoapPlanStep{};
    agent->Candidates().scratchStep = &scratch;
    const bool usable = GOAP::ActionKindTable[kind].precondition(*agent, params, stepParams, c);
    agent->Candidates().scratchStep = nullptr;
    if (cost != nullptr) *cost = c;
    return usable;
  }
  GOAP::MoveRequirement& ApproachOf(int32_t index = 0) { return GOAP::MoveRequirementOf(scratch.childParams[index]); }
  /// A plan of one step for the effect, and the kind's action made on it.
  template <typename T>
  T& Make() {
    GoapPlanStep step;
    step.actionType = 0;
    plan.Init(agent.get(), 0, params, 1.0f, 1, &step);
    action.reset(new T(plan, 0, kActionIndex));
    return static_cast<T&>(*action);
  }
  GOAP::AttackEffect& Live() { return GOAP::AttackEffectOf(plan.DefaultParams()); }
  /// The status the tickets of the strike world read from now on.
  void Report(int32_t status) { strike.record.status = status; }

  NpcWorld world;
  FakeAttackWorld fake;
  FakeStrikeWorld strike;
  RecordedBarks barks;
  zyn::ScopedService<NpcAttackWorld> useFake{NpcAttackWorldSlot(), fake};
  zyn::ScopedService<NpcStrikeWorld> useStrike{NpcStrikeWorldSlot(), strike};
  zyn::ScopedService<NpcSounds> useBarks{NpcSoundsSlot(), barks};
  NpcComponent* npc = nullptr;
  zyn::Instance* target = nullptr;
  AiControllerComponent controller;
  std::unique_ptr<GoapAgent> agent = GoapAgent::Create(0.0f);
  GoapActionParams params{};
  GoapPlanStep scratch;
  GoapPlan plan;
  std::unique_ptr<GOAP::Action> action;
};

}  // namespace test
