#pragma once
// The game's particle-hit hook for the collision and probe tests: it answers as told and keeps
// what it was handed; the scope puts the hook that was there before back.

#include <cstdint>

#include "game/physics/effects/EffectHookTable.h"
#include "game/physics/effects/EffectRecords.h"

namespace zyn::test {

/// The particle-hit hook of a test: it answers as told and keeps what it was handed.
struct HookProbe {
  static int32_t Answer(const EffectHookCall& call) {
    ++calls;
    projectile = call.hit->projectileObjectId;
    height = call.hit->position.z;
    gameEmitter = (call.emitter->flags & EffectEmitter::kGameProcessing) != 0;
    withParticle = call.particle != nullptr;
    return answer;
  }
  static inline int32_t answer = 1;
  static inline int calls = 0;
  static inline int32_t projectile = 0;
  static inline float height = 0.0f;
  static inline bool gameEmitter = false;
  static inline bool withParticle = false;
};

/// Puts the hook in place for a scope and the one before back after.
class ScopedHitHook {
 public:
  explicit ScopedHitHook(EffectHook hook) : saved_(GetEffectHook(kParticleHitHook)) {
    SetEffectHook(kParticleHitHook, hook);
    HookProbe::calls = 0;
  }
  ~ScopedHitHook() { SetEffectHook(kParticleHitHook, saved_); }

 private:
  EffectHook saved_;
};

}  // namespace zyn::test
