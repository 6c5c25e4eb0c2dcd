#pragma once
// The fly-by (action kind 11): a pass at the target. The NPC turns towards it and plays one
// of two passing requests, chosen once by the side of the NPC on which the target's attack
// point lies.
//
//   planner row 11:  Action_Attack_FlyBy::Precondition(agent, wanted, stepParams, cost)

#include <cstdint>

#include "game/npc/actions/ActionAttackBase.h"

class GoapAgent;
struct GoapActionParams;

class Action_Attack_FlyBy final : public Action_Attack_Base {
 public:
  Action_Attack_FlyBy(GoapPlan& plan, uint8_t step, int32_t actionIndex);

  static bool Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams& stepParams, float& cost);

  int32_t Start() override;
  int32_t Update(float dt) override;

  int8_t PassSide() const { return passSide; }

 private:
  int8_t passSide = 0;
  int32_t actionIndex_;
};
