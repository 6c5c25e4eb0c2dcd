#pragma once
// The effects an NPC's landed blow starts: the effect its effect component's table pairs
// with the attack's effect and the struck surface, or else the NPC tuning's default impact
// effect, played as an FX instance on the NPC at the point struck.
//
//   zyn::InstallNpcImpactEffects();   // once at start-up, over the NPC layer's least one

#include "game/npc/body/NpcEffects.h"

namespace zyn {

class NpcImpactEffects final : public NpcEffects {
 public:
  void PlayMeleeImpact(Instance& npc, const NpcMeleeImpact& impact) override;
};

/// Puts the effects system's impact effects in the NPC layer's slot.
void InstallNpcImpactEffects();

}  // namespace zyn
