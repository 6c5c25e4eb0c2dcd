#include "engine/fx/spawn/EffectRequests.h"

#include "engine/fx/EffectInstance.h"
#include "engine/fx/EmitterLifecycle.h"
#include "engine/fx/spawn/EffectKinds.h"
#include "engine/fx/spawn/EffectSpawnSummary.h"
#include "engine/fx/spawn/FXInstance.h"
#include "engine/fx/spawn/FlashEffect.h"
#include "engine/fx/spawn/LightEffects.h"
#include "engine/fx/spawn/TimedWindEffects.h"
#include "engine/instance/Instance.h"
#include "engine/instance/events/InstanceEffectsFrame.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/world/emitters/EmitterInstance.h"

namespace zyn {

namespace {

bool QueuedForRemoval(const Instance* instance) {
  return instance != nullptr && (instance->flags & Instance::kQueuedForRemoval) != 0;
}

}  // namespace

int EndEffectNow(EffectInstance* effect, bool unqueue) {
  if (effect == nullptr) return 0;
  switch (effect->Kind()) {
    case EffectInstance::kParticleEmitterEffect: {
      auto& owner = static_cast<ParticleEmitterEffect&>(*effect);
      // The record may have gone back to the pool and serve another effect by now.
      if (owner.emitter != nullptr && owner.emitter->owningEffect == effect) {
        owner.emitter->owningEffect = nullptr;
        ReleaseEmitter(owner.emitter, true);
      }
      break;
    }
    case EffectInstance::kLightEffect:
      SwitchOffLightEffect(static_cast<LightEffect&>(*effect));
      break;
    case EffectInstance::kTimedWindEffect:
      RemoveEffectWind(static_cast<TimedWindEffect&>(*effect));
      break;
    default:
      break;
  }
  // Freeing takes a queued effect out of the request list whatever `unqueue` says, so no
  // freed effect is ever left linked there.
  if (unqueue && effect->queued != 0) UnqueueEffect(*effect);
  FreeEffectInstance(effect);
  return 0;
}

int EndEffectGracefully(EffectInstance& effect) {
  switch (effect.Kind()) {
    case EffectInstance::kParticleEmitterEffect: {
      auto& owner = static_cast<ParticleEmitterEffect&>(effect);
      if (owner.emitter != nullptr && owner.emitter->owningEffect == &effect) owner.emitter->owningEffect = nullptr;
      FreeEffectInstance(&effect);
      return 0;
    }
    case EffectInstance::kFXInstanceEffect:
      static_cast<FXInstance&>(effect).repeatCount = 0;
      return 0;
    case EffectInstance::kFlashEffect:
      ReleaseHeldFlash(static_cast<FlashEffect&>(effect));
      return 0;
    case EffectInstance::kTimedWindEffect:
      RemoveEffectWind(static_cast<TimedWindEffect&>(effect));
      FreeEffectInstance(&effect);
      return 0;
    default:
      return 1;
  }
}

uint32_t DrainEffectRequests(bool force) {
  uint32_t processed = 0;
  const uint32_t count = GetRequestCount();
  // Each entry leaves the list before it is ended, so ending never walks a freed link; an
  // effect that stays (a graceful end) is free to be queued again later.
  while (processed < count) {
    EffectInstance* effect = GetRequestList();
    if (effect == nullptr) break;
    UnqueueEffect(*effect);
    ++processed;
    if (force || (effect->state & EffectInstance::kKillRequested) != 0) {
      EndEffectNow(effect, false);
    } else {
      // Out of the list, so no longer marked queued: an effect that stays can still ask for
      // its end later, and that request is queued and drained rather than lost.
      effect->state &= static_cast<uint8_t>(~EffectInstance::kStopRequested);
      EndEffectGracefully(*effect);
    }
  }
  GetEffectSpawnCounters().drained += processed;
  CountInstanceEffect(InstanceEffectCount::kDrainedRequests, processed);
  return processed;
}

void RequestOrEndEffect(EffectInstance& effect, uint8_t bits, bool now) {
  if (now && bits == EffectInstance::kKillRequested) {
    EndEffectNow(&effect, true);
    return;
  }
  if ((effect.state & bits) != bits) RequestEffect(effect, bits);
}

void EndLostEffect(EffectInstance& effect) {
  CountInstanceEffect(InstanceEffectCount::kLostAnchors);
  EndEffectNow(&effect, true);
}

bool HasLostAnchor(const EffectInstance& effect, bool anchored) {
  if (effect.owner == nullptr || effect.IsOrphaned()) return true;
  if (!anchored) return false;
  return QueuedForRemoval(effect.owner) || QueuedForRemoval(HierarchyParentOf(effect.owner));
}

void ReleaseOrphanEffects(bool anchored, bool force) {
  DrainEffectRequests(force);
  ForEachEffect([&](EffectInstance& effect) {
    if ((effect.state & EffectInstance::kStopRequested) == 0 && HasLostAnchor(effect, anchored)) EndLostEffect(effect);
  });
  ReleaseEmittersOf(nullptr, true);
}

}  // namespace zyn
