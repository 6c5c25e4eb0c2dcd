/*
 * Keeps the replaceable starter of hit effects in a function-local slot, and forwards a hit to it
 * once the owner resolves and an effect is named.
 */
#include "engine/fx/process/HitEffects.h"

#include "engine/instance/InstanceArray.h"

namespace zyn {

ServiceSlot<HitEffects>& HitEffectsSlot() {
  static LeastHitEffects least;
  static ServiceSlot<HitEffects> slot(least);
  return slot;
}

bool SpawnHitEffect(EmitterInstance& e, const SurfaceHit& hit, bool oriented) {
  Instance* owner = GetInstance(e.owner);
  if (owner == nullptr || hit.found == 0 || hit.valueA == 0) return false;
  HitEffectsSlot().Get().Start(*owner, hit.valueA, hit, oriented);
  return true;
}

}  // namespace zyn
