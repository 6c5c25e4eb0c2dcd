/*
 * Keeps the replaceable sound player in a function-local slot and hands it a hit's sound, position
 * and material with the owner's object id.
 */
#include "engine/fx/process/ImpactSounds.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/world/emitters/EmitterInstance.h"
#include "engine/world/emitters/SurfaceHit.h"

namespace zyn {

ServiceSlot<ImpactSounds>& ImpactSoundsSlot() {
  static LeastImpactSounds least;
  static ServiceSlot<ImpactSounds> slot(least);
  return slot;
}

bool PlayImpactSound(const SurfaceHit& hit) {
  if (hit.impactSound == 0) return false;
  // A hit without an emitter or a living owner still plays, with object id 0.
  const Instance* owner = hit.emitter != nullptr ? GetInstance(hit.emitter->owner) : nullptr;
  const uint32_t object = owner != nullptr && owner->objectData != nullptr ? owner->objectData->objectId : 0;
  ImpactSoundsSlot().Get().Play(hit.impactSound, hit.position, hit.material, object);
  return true;
}

}  // namespace zyn
