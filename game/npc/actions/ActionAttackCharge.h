#pragma once
// The charge (action kind 1): the NPC turns to face its target, then plays its charge
// request, a run-and-strike animation that the character melee system tracks against the
// target; a squad-coordinated charge that completes runs on past the target.
//
//   planner row 1:  Action_Attack_Charge::Precondition(agent, wanted, stepParams, cost)

#include <cstdint>

#include "game/npc/actions/ActionAttackBase.h"

class GoapAgent;
struct GoapActionParams;

class Action_Attack_Charge final : public Action_Attack_Base {
 public:
  Action_Attack_Charge(GoapPlan& plan, uint8_t step, int32_t actionIndex);
  /// The plan avoids the charge on its effect for the retry delay, whatever the outcome.
  ~Action_Attack_Charge() override;

  static bool Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams& stepParams, float& cost);

  int32_t Start() override;
  int32_t Update(float dt) override;

  bool ChargeStarted() const { return chargeStarted; }

 private:
  bool chargeStarted = false;
  int32_t actionIndex_;
};
