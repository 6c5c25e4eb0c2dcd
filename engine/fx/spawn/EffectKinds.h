#pragma once
// The effect kinds that end through the release drain with more than the header: a particle
// emitter effect owns its emitter, a timed wind effect its registered wind source.

#include <new>
#include <type_traits>

#include "engine/fx/EffectInstance.h"

namespace zyn {

struct EmitterInstance;
struct WindSourceData;

struct ParticleEmitterEffect : EffectInstance {
  EmitterInstance* emitter = nullptr;
};

struct TimedWindEffect : EffectInstance {
  WindSourceData* source = nullptr;
};

// Effects are freed by address alone (FreeEffectInstance), so no kind may need a destructor.
static_assert(std::is_trivially_destructible_v<ParticleEmitterEffect>);
static_assert(std::is_trivially_destructible_v<TimedWindEffect>);

/// A fresh effect of the kind: header zeroed, countdown none; null when no block could be had.
template <class Kind>
Kind* NewEffect() {
  auto* effect = new (std::nothrow) Kind{};
  if (effect == nullptr) return nullptr;
  FillEffectBytes(effect, 0);
  effect->countdown = EffectInstance::kNoCountdown;
  return effect;
}

}  // namespace zyn
