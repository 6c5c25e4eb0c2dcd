#pragma once
// The seize (action kind 5): the NPC grabs the player (or another character) with its seize
// request, which starts the melee seize of the character melee system. Against a weak or
// vulnerable player it makes the alternative seize with its own request, band and rules. The
// final approach is watched for a run clearly slower than expected.
//
//   planner row 5:  Action_Attack_Seize::Precondition(agent, wanted, stepParams, cost)

#include <cstdint>

#include "game/npc/actions/ActionAttackBase.h"
#include "game/npc/goap/GoapActionEndings.h"

class GoapAgent;
struct GoapActionParams;

class Action_Attack_Seize final : public Action_Attack_Base {
 public:
  /// The requirement records of the seize's step: the flag, the pre-seize request, the approach.
  static constexpr int32_t kFlagRequirement = 0, kPreSeizeRequirement = 1, kApproachRequirement = 2;

  Action_Attack_Seize(GoapPlan& plan, uint8_t step, int32_t actionIndex);
  ~Action_Attack_Seize() override;

  static bool Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams& stepParams, float& cost);

  int32_t Start() override;
  int32_t Update(float dt) override;
  int32_t OnEvent(int32_t requirementIndex) override;
  int32_t UpdateMotion(float dt, int32_t requirementIndex) override;

  const HeroicApproach& Approach() const { return run; }

 private:
  bool Alternative() const;

  HeroicApproach run;  ///< the final approach's speeds and times
  bool weaponRequestRunning = false;
  int32_t actionIndex_;
};
