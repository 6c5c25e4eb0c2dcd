#pragma once
// Particle emitter effects (kind 3): the effect an emitter made for a reference belongs to,
// the emitter made from the set's definition, and ending an instance's emitters by the id of
// the effect that owns them.
//
//   zyn::EffectInstance* flame = zyn::SpawnParticleEffect(brazier, object, nullptr, 0, 0, 0, 7, nullptr);
//   zyn::EndEmittersById(*brazier, true, 7);   // they fade out

#include <cstdint>

#include "engine/fx/EmitterSystem.h"
#include "engine/instance/Instance.h"

namespace zyn {

struct ObjectData;
struct EffectSetRecord;
struct EffectSpawnParams;
struct EffectInstance;

/// Calls `visit(emitter)` for each live emitter the instance owns, in the pool's list order;
/// the next link is read first, so the visit may release the emitter it is given.
template <class Visit>
void ForEachEmitterOf(const Instance& instance, Visit&& visit) {
  EmitterSystem& system = GetEmitterSystem();
  const int32_t count = system.pool.LiveCount();
  EmitterInstance* e = system.pool.Head();
  for (int32_t i = 0; e != nullptr && i < count; ++i) {
    const int32_t next = e->links[kEmitterListAll].next;
    if (e->owner.slotIndex == instance.handle.slotIndex && e->owner.uniqueId == instance.handle.uniqueId) visit(*e);
    e = next >= 0 ? &system.pool.Record(next) : nullptr;
  }
}

/// The effect of a new emitter of definition `index` of the chosen set on the instance; null
/// when refused (no instance, no set, index out of range, a unique definition already running,
/// the emitter refused or an existing one restarted instead).
EffectInstance* SpawnParticleEffect(Instance* instance, const ObjectData* object, const EffectSetRecord* set,
                                    int32_t index, int16_t firstBone, int16_t lastBone, int16_t effectId,
                                    const EffectSpawnParams* params);
/// Releases (lingering when asked) the instance's emitters whose owner effect has the id
/// (-1: all; 0: those without an owner effect) and frees their owner effects.
void EndEmittersById(const Instance& instance, bool linger, int32_t id);

}  // namespace zyn
