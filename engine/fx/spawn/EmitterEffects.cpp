/*
 * Creates particle emitters together with the effects that own them, and ends an instance's
 * emitters by effect id. Spawning chooses an effect set, checks the index against it, attaches a
 * new effect to the instance and only then asks for the emitter. Effect and emitter point at each
 * other, so ending one has to clear the link before the effect is freed.
 */
#include "engine/fx/spawn/EmitterEffects.h"

#include "engine/fx/EmitterCommandQueue.h"
#include "engine/fx/EmitterLifecycle.h"
#include "engine/fx/EmitterSystem.h"
#include "engine/fx/FXComponent.h"
#include "engine/fx/process/EmitterStart.h"
#include "engine/fx/spawn/EffectKinds.h"
#include "engine/fx/spawn/EffectSetEntries.h"
#include "engine/instance/Instance.h"
#include "engine/world/emitters/EffectSetRecord.h"

namespace zyn {

namespace {

constexpr uint32_t kKeyBits = 0xFF;

// Compares the index with the 8-bit key held in each emitter's flags. The walk cannot stop early,
// so the result is kept in a flag.
bool RunsDefinition(const Instance& instance, int32_t index) {
  bool found = false;
  ForEachEmitterOf(instance, [&](EmitterInstance& e) {
    if (((e.flags >> EmitterInstance::kKeyShift) & kKeyBits) == static_cast<uint32_t>(index)) found = true;
  });
  return found;
}

// The component's own set wins if it has emitters and the caller gave no set or just the object's
// default. Any other given set is kept. With nothing given, the object's default is used only for
// an instance that has an effects component.
const EffectSetRecord* ChooseSet(const Instance& instance, const ObjectData* object, const EffectSetRecord* given,
                                 bool* componentSet) {
  const FXComponent* fx = FXComponent::Of(&instance);
  const EffectSetRecord* objectSet = object != nullptr ? object->defaultEffectSet : nullptr;
  *componentSet = false;
  if (fx != nullptr && fx->effectSet != nullptr && fx->effectSet->emitterCount > 0 &&
      (given == nullptr || given == objectSet)) {
    *componentSet = true;
    return fx->effectSet;
  }
  if (given != nullptr) return given;
  return fx != nullptr ? objectSet : nullptr;
}

}  // namespace

EffectInstance* SpawnParticleEffect(Instance* instance, const ObjectData* object, const EffectSetRecord* set,
                                    int32_t index, int16_t firstBone, int16_t lastBone, int16_t effectId,
                                    const EffectSpawnParams* params) {
  if (index < 0 || instance == nullptr) return nullptr;
  bool componentSet = false;
  const EffectSetRecord* chosen = ChooseSet(*instance, object, set, &componentSet);
  if (chosen == nullptr || index >= chosen->emitterCount) return nullptr;
  // The count check alone is not enough: the array must also lie inside the loaded resource. The
  // cast drops const because the creation record takes a mutable pointer.
  auto* record = reinterpret_cast<EmitterDataRecord*>(
      const_cast<uint8_t*>(FindEffectSetEntry(*chosen, chosen->emitters.Word(), index, sizeof(EmitterDataRecord))));
  if (record == nullptr) return nullptr;
  // A player-bound set allows one running emitter per definition on an instance, checked before
  // anything is allocated.
  const bool unique = (chosen->flags & EffectSetRecord::kPlayerBound) != 0;
  if (unique && RunsDefinition(*instance, index)) return nullptr;
  auto* effect = NewEffect<ParticleEmitterEffect>();
  if (effect == nullptr) return nullptr;
  effect->state = EffectInstance::kParticleEmitterEffect;
  AttachEffectInstance(*effect, instance);
  effect->id = static_cast<uint16_t>(effectId);
  EmitterCreation creation;
  creation.effect = effect;
  creation.anchor = instance;
  creation.record = record;
  creation.setId = static_cast<int32_t>(chosen->dtpId);
  creation.definitionIndex = static_cast<uint8_t>(index);
  creation.firstBone = firstBone;
  creation.lastBone = lastBone;
  creation.playerBound = unique;
  creation.componentSet = componentSet;
  creation.params = params;
  effect->emitter = CreateEmitterInstance(creation);
  // The effect is already attached to the instance, so it leaves through the request list. Its
  // emitter is null, so ending it skips the emitter release.
  if (effect->emitter == nullptr) {
    // The drain frees it; nothing else holds it.
    RequestEffect(*effect, EffectInstance::kKillRequested);
    return nullptr;
  }
  if (FXComponent* fx = FXComponent::Of(instance)) fx->MarkHasEffects();
  return effect;
}

void EndEmittersById(const Instance& instance, bool linger, int32_t id) {
  EmitterSystem& system = GetEmitterSystem();
  ForEachEmitterOf(instance, [&](EmitterInstance& e) {
    EffectInstance* owner = e.owningEffect;
    // Id 7 matches only emitters whose owner effect has id 7; id 0 matches those with no owner and
    // also those whose owner has id 0.
    const bool matches = id == -1 || (owner == nullptr && id == 0) || (owner != nullptr && owner->id == id);
    if (!matches) return;
    if (owner != nullptr) {
      // Unlinked first, so the emitter never points at a freed effect.
      e.owningEffect = nullptr;
      FreeEffectInstance(owner);
    }
    // While the system runs, the end is posted as a command by pool index; otherwise the emitter
    // is released here. ReleaseEmitter takes the opposite sense of linger.
    if (system.IsRunning()) {
      PostEmitterCommand(linger ? kEmitterCommandEnd : kEmitterCommandDestroy, static_cast<uint32_t>(e.poolIndex));
    } else {
      ReleaseEmitter(&e, !linger);
    }
  });
}

}  // namespace zyn
