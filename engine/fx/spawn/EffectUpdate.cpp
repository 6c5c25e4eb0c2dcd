/*
 * Runs one effects frame: it advances the clocks, drains the requests and then walks the remaining
 * effects, passing the clocks to each update. Draining first means an effect with a pending kill
 * is freed before it could be updated again.
 */
#include "engine/fx/spawn/EffectUpdate.h"

#include <cstdint>

#include "engine/fx/EffectInstance.h"
#include "engine/fx/FXComponent.h"
#include "engine/fx/spawn/EffectClocks.h"
#include "engine/fx/spawn/EffectKinds.h"
#include "engine/fx/spawn/EffectRequests.h"

namespace zyn {

void UpdateEffects(float frameScale) {
  EffectClocks& clocks = GetEffectClocks();
  clocks.Advance(static_cast<int32_t>(frameScale * static_cast<float>(kEffectTicksPerFrame)));
  DrainEffectRequests(false);
  ForEachEffect([&](EffectInstance& effect) {
    // Emitter effects are passed over here, even when their anchor is lost.
    if (effect.Kind() == EffectInstance::kParticleEmitterEffect) return;
    // With false, only a missing or stale owner counts, not one queued for removal.
    if (HasLostAnchor(effect, false)) {
      EndEffectNow(&effect, true);
      return;
    }
    if (FXComponent* fx = FXComponent::Of(effect.owner)) fx->MarkHasEffects();
    if (effect.update != nullptr) effect.update(effect, &clocks);
  });
}

}  // namespace zyn
