/*
 * Answers an NPC's landed blow with the effect its component's table holds for it, or failing that
 * with the blow's fallback effect, and does nothing for an NPC without an effect component.
 */
#include "engine/fx/spawn/NpcImpactEffects.h"

#include "engine/core/math/Matrix.h"
#include "engine/fx/FXComponent.h"
#include "engine/fx/process/EffectSpawnParams.h"
#include "engine/fx/spawn/FXInstance.h"
#include "engine/instance/Instance.h"

namespace zyn {

void NpcImpactEffects::PlayMeleeImpact(Instance& npc, const NpcMeleeImpact& impact) {
  FXComponent* fx = FXComponent::Of(&npc);
  if (fx == nullptr) return;
  Matrix facing;
  facing.SetIdentity();
  if (fx->SpawnTableEffectByKey(impact.effect, impact.surfaceValue, impact.point, facing)) return;
  if (impact.fallbackEffect == 0) return;
  EffectSpawnParams params;
  // The position is used only while its mask bit is set; without it the effect's commands would
  // run without the struck point.
  params.mask = EffectSpawnParams::kPosition;
  params.position = impact.point;
  CreateFXInstance(&npc, npc.objectData, nullptr, static_cast<int32_t>(impact.fallbackEffect), 0, 0, 0, false, false,
                   &params);
}

void InstallNpcImpactEffects() {
  static NpcImpactEffects effects;
  NpcEffectsSlot().Install(effects);
}

}  // namespace zyn
