#pragma once
// The effect kinds that end through the release drain with more than the header: a particle
// emitter effect owns its emitter, a timed wind effect its registered wind source.

#include <cstdint>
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

/// Owner key under which effects register their wind sources.
inline constexpr int32_t kEffectWindOwner = -2;
/// Bound on a walk of the global effect list, so a damaged list cannot hang the frame.
inline constexpr uint32_t kMostEffectSteps = 1u << 20;

/// Calls `visit(effect)` for each effect of the global list, newest first; the next link is
/// read before the visit, so the visit may free the effect it is given.
template <class Visit>
void ForEachEffect(Visit&& visit) {
  EffectInstance* effect = GetEffectList();
  for (uint32_t step = 0; effect != nullptr && step < kMostEffectSteps; ++step) {
    EffectInstance* next = effect->next;
    visit(*effect);
    effect = next;
  }
}

/// A fresh effect of the kind: header zeroed, countdown none; null when no block could be had.
template <class Kind>
Kind* NewEffect() {
  auto* effect = new (std::nothrow) Kind{};
  if (effect == nullptr) return nullptr;
  ++GetEffectBlockCounts().made;
  FillEffectBytes(effect, 0);
  effect->countdown = EffectInstance::kNoCountdown;
  return effect;
}

}  // namespace zyn
