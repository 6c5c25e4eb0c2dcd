#pragma once
// The heroic attack (action kind 22): a strike after a long run-up. Its precondition adds a
// chance, an ally-clearance test and a route test; it swaps the NPC's weapons around the
// attack, strikes with a second request after a slowed run-up, and starts the battle
// conductor's cooldown as soon as the strike starts. Its run-up watch is the NPC layer's
// (HeroicApproachMotion); the class holds its record.
//
//   planner row 22:  Action_Attack_Heroic::Precondition(agent, wanted, stepParams, cost)

#include <cstdint>

#include "game/npc/actions/ActionAttackBase.h"
#include "game/npc/goap/GoapActionEndings.h"

class GoapAgent;
struct GoapActionParams;

class Action_Attack_Heroic final : public Action_Attack_Base {
 public:
  static constexpr int32_t kFlagRequirement = 0, kPreAttackRequirement = 1, kRunUpRequirement = 2;

  Action_Attack_Heroic(GoapPlan& plan, uint8_t step, int32_t actionIndex);
  ~Action_Attack_Heroic() override;

  static bool Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams& stepParams, float& cost);

  int32_t Start() override;
  int32_t Update(float dt) override;
  int32_t OnEvent(int32_t requirementIndex) override;
  int32_t UpdateMotion(float dt, int32_t requirementIndex) override;

  HeroicApproach& RunUp() { return run; }
  bool HeroicActive() const { return heroicActive; }

 private:
  /// The weapon swap of the pre-attack request: the main weapon also into slot 2.
  void SwapWeaponsIn(NpcComponent& npc);
  void SwapWeaponsBack(NpcComponent& npc);

  HeroicApproach run;
  bool heroicActive = false;
  bool strikeCompleted = false;
  int32_t actionIndex_;
};
