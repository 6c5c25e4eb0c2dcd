/*
 * Sends an effect reference to the code for its kind and stamps the caller's value on the effect
 * that comes back. SpawnEffectWithValue and SpawnFragmentEffect build spawn parameters from their
 * own inputs and then go through SpawnEffect, which counts the reference and calls Dispatch. Kinds
 * that act on running effects, and those that make something other than an EffectInstance, return
 * null, so null alone does not tell a failure from a finished operation.
 */
#include "engine/fx/spawn/SpawnEffect.h"

#include <cstring>

#include "engine/fx/FXComponent.h"
#include "engine/fx/process/EffectSpawnParams.h"
#include "engine/fx/spawn/EffectReference.h"
#include "engine/fx/spawn/EffectRumble.h"
#include "engine/fx/spawn/EffectSpawnSummary.h"
#include "engine/fx/spawn/EmitterEffects.h"
#include "engine/fx/spawn/FXInstance.h"
#include "engine/fx/spawn/FlashEffect.h"
#include "engine/fx/spawn/LightEffects.h"
#include "engine/fx/spawn/StopEffects.h"
#include "engine/fx/spawn/TimedWindEffects.h"
#include "engine/instance/Instance.h"
#include "engine/instance/events/FragmentCommands.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"

namespace zyn {

namespace {

constexpr uint8_t kNoOverride = 255;

enum StopTarget : int16_t { kTheInstance = 0, kFirstChild = 1, kQueriedInstance = 2, kFirstChildsSibling = 3 };

/// The instance a stop or kill acts on; null when it does not exist.
Instance* StopTargetOf(Instance* instance, int16_t target) {
  switch (target) {
    case kTheInstance:
      return instance;
    case kFirstChild:
      return HierarchyFirstChildOf(instance);
    case kFirstChildsSibling: {
      // The second child of the instance; null when it has fewer than two.
      Instance* child = HierarchyFirstChildOf(instance);
      return child != nullptr ? HierarchyNextSiblingOf(child) : nullptr;
    }
    default:
      // The queried instance (instance query 100) has no answer in this engine.
      return nullptr;
  }
}

// Sets or clears the bit according to the second word rather than flipping it. Part numbers start
// at 1: a first word of 3 addresses bit 2. Zero and negative numbers are refused, since 0 - 1
// would become a huge unsigned bit index.
void ToggleMeshPartBit(Instance* instance, const EffectReference& r) {
  if (r.first <= 0) return;
  if (FXComponent* fx = FXComponent::Of(instance)) fx->SetMeshMaskBit(static_cast<uint32_t>(r.first - 1), r.second != 0);
}

EffectInstance* Dispatch(Instance* instance, const ObjectData* object, const EffectSetRecord* set,
                         const EffectReference& r, bool restricted, const EffectSpawnParams* params) {
  switch (r.kind) {
    case EffectReference::kParticleEmitter:
    case EffectReference::kParticleEmitterAlso:
      return SpawnParticleEffect(instance, object, set, r.first, r.second, r.third, r.FourthId(), params);
    case EffectReference::kFlash:
      return SpawnFlashEffect(instance, object, set, r.first, restricted);
    case EffectReference::kRumble:
      if (instance != nullptr) RunRumbleReference(*instance, r);
      return nullptr;
    case EffectReference::kStop:
    case EffectReference::kStopAlso: {
      int32_t id = r.first;
      // The caller's id takes the place of the reference's own for a stop; the kill below has no
      // such override.
      if (params != nullptr && params->Has(EffectSpawnParams::kStopIdOverride)) id = params->stopIdOverride;
      // A missing target stops nothing (a null instance would mean every instance).
      if (Instance* target = instance != nullptr ? StopTargetOf(instance, r.second) : nullptr) StopEffects(target, id);
      return nullptr;
    }
    case EffectReference::kKill:
    case EffectReference::kKillAlso:
      if (Instance* target = instance != nullptr ? StopTargetOf(instance, r.second) : nullptr)
        KillEffects(target, r.first);
      return nullptr;
    case EffectReference::kMeshPartBit:
      ToggleMeshPartBit(instance, r);
      return nullptr;
    case EffectReference::kTimedWind:
      return SpawnWindEffect(instance, object, set, r.first, r.FourthFloat());
    case EffectReference::kFXInstance:
      // The instance made is an FXInstance, not an EffectInstance, so it is not handed back. It
      // therefore gets neither the caller's value nor the category bit of SpawnEffectWithValue.
      CreateFXInstance(instance, object, set, r.WideId(), 0, 0, 0, false, false, params);
      return nullptr;
    case EffectReference::kLight: {
      int16_t marker = r.second;
      // This is where the override of SpawnEffectWithValue reaches lights: an override of 5 lights
      // marker 5, while 255 sets no mask bit and keeps the reference's marker.
      if (params != nullptr && params->Has(EffectSpawnParams::kOverrideBone)) marker = params->overrideBone;
      return SpawnLightEffect(instance, object, set, r.first, marker, restricted);
    }
    default:
      return nullptr;
  }
}

}  // namespace

EffectInstance* SpawnEffect(Instance* instance, const ObjectData* object, const EffectSetRecord* set,
                            const EffectReference& reference, bool restricted, const EffectSpawnParams* params,
                            uint8_t hasValue, uint32_t value) {
  // Counted before the dispatch, so references that are refused or of an unknown kind count too.
  CountEffectReference(reference.kind);
  EffectInstance* effect = Dispatch(instance, object, set, reference, restricted, params);
  if (effect == nullptr) return nullptr;
  // The byte is written even when it is 0, but the value is left alone then; a reader has to check
  // callerByte before it uses callerValue.
  effect->callerByte = hasValue;
  if (hasValue != 0) effect->callerValue = value;
  return effect;
}

// The parameters live on this function's stack, so they are valid for the length of the spawn call
// and no longer.
EffectInstance* SpawnEffectWithValue(Instance* instance, const EffectSetRecord* set, const EffectReference& reference,
                                     uint32_t callerValue, bool restricted, uint8_t overrideValue, uint8_t hasValue,
                                     uint32_t value) {
  EffectSpawnParams params;
  params.mask = EffectSpawnParams::kCallerValue;
  params.callerValue = callerValue;
  if (overrideValue != kNoOverride) {
    params.mask |= EffectSpawnParams::kOverrideBone;
    params.overrideBone = overrideValue;
  }
  const ObjectData* object = instance != nullptr ? instance->objectData : nullptr;
  EffectInstance* effect = SpawnEffect(instance, object, set, reference, restricted, &params, hasValue, value);
  // Added after the spawn, so an id of 0x0012 becomes 0x8012. StopEffects with 0x8000 then finds
  // the effect by its category, and a plain 0x0012 still finds it because the plain comparison
  // masks the category bits off.
  if (effect != nullptr) effect->id |= kSpawnedWithValueCategory;
  return effect;
}

// Passes no effect set and no caller value, so callerByte of the effect made is 0.
EffectInstance* SpawnFragmentEffect(const uint32_t* body, uint32_t bodyBytes, const FragmentEffectContext& context,
                                    Instance& instance, const ObjectData* object) {
  if (body == nullptr || bodyBytes < sizeof(EffectReference)) return nullptr;
  EffectReference reference;
  // Copied out of the command words, so the reference does not depend on the body's alignment or
  // on the body staying around.
  std::memcpy(static_cast<void*>(&reference), body, sizeof reference);
  EffectSpawnParams params;
  // Without the flag the mask stays without a position, and the context's position is not read.
  if ((context.flags & FragmentEffectContext::kHasPosition) != 0) {
    params.mask |= EffectSpawnParams::kPosition;
    params.position = context.position;
  }
  return SpawnEffect(&instance, object, nullptr, reference, false, &params, 0, 0);
}

}  // namespace zyn
