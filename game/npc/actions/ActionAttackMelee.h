#pragma once
// The NPC's close-combat attack (action kind 3): a combo of melee moves chosen one at a time
// from the kind's move table and played as action requests, with follow-ups chaining out of
// the move before, a turn on the spot when no move fits the angle, a pre-strike animation
// when the NPC attacks again soon after its last attack, and a run-through for flying
// attackers whose target ends up behind them. Permission, slots and release are the base's.
//
//   planner row 3:  Action_Attack_Melee::Precondition(agent, wanted, stepParams, cost)
//   step begins:    new Action_Attack_Melee(plan, step, actionIndex)   (the kind table's row)

#include <cstdint>

#include "game/npc/actions/ActionAttackBase.h"

class GoapAgent;
struct GoapActionParams;

class Action_Attack_Melee final : public Action_Attack_Base {
 public:
  // Bits of `meleeState`.
  static constexpr uint8_t kPreStrikeRunning = 1u << 0;
  static constexpr uint8_t kRunThroughOrdered = 1u << 1;

  Action_Attack_Melee(GoapPlan& plan, uint8_t step, int32_t actionIndex);
  ~Action_Attack_Melee() override;

  static bool Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams& stepParams, float& cost);

  int32_t Start() override;
  int32_t Update(float dt) override;
  int32_t UpdateMotion(float dt, int32_t requirementIndex) override;

  uint8_t MeleeState() const { return meleeState; }
  int32_t FollowUpIndex() const { return followUpIndex; }
  float TurnSide() const { return turnSide; }

 private:
  /// Chooses and submits the next move, or turns towards one; the action's result.
  int32_t Strike(NpcComponent& npc, zyn::Instance& target, float dt);
  /// After a completed strike: whether the combo is over.
  bool ComboEnds(NpcComponent& npc, zyn::Instance& target);
  /// A submitted request that did not start: 2 at the second failure in a row, else 0.
  int32_t CountFailure();

  uint32_t preStrikeEnd = 0;
  float turnSide = 0.0f;
  int32_t followUpIndex = -1;
  int32_t comboLimit = 0;
  uint8_t meleeState = 0;
  bool preStrikePlayed_ = false;  ///< once per attack
  int32_t actionIndex_;
};
