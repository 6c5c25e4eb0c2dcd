#pragma once
// The slots through which the effect system hands particles to the game: four hooks (index
// 0 a particle spawned, 1 an emitter updated, 2 a yes-hook, 3 a particle hit) and the filter
// its particle ray cast asks after a hit. The game fills them once at start-up; empty slots
// answer 1 and an empty filter keeps every hit. Main thread only.
//
//   zyn::SetEffectHook(zyn::kParticleHitHook, &MyHit);
//   int32_t react = zyn::CallEffectHook(zyn::kParticleHitHook, {&emitter, &particle, nullptr, &hit});

#include <cstdint>

namespace zyn {

struct EffectEmitter;
struct EffectParticle;
struct ParticleHit;
struct ParticleRayQuery;
struct RayHit;

inline constexpr int kParticleSpawnedHook = 0;
inline constexpr int kEmitterUpdatedHook = 1;
inline constexpr int kYesHook = 2;
inline constexpr int kParticleHitHook = 3;
inline constexpr int kEffectHookCount = 4;

/// A hook's arguments; the ones a slot does not take are null.
struct EffectHookCall {
  EffectEmitter* emitter;
  EffectParticle* particle;
  const void* ignored;
  const ParticleHit* hit;
};

using EffectHook = int32_t (*)(const EffectHookCall& call);
using ParticleRayFilter = bool (*)(const ParticleRayQuery& query, const RayHit& hit);

/// Stores a hook; indices outside 0-3 are ignored.
void SetEffectHook(int index, EffectHook hook);
/// The hook in a slot (null when empty or out of range).
EffectHook GetEffectHook(int index);
/// Runs a slot's hook; 1 when it is empty or out of range.
int32_t CallEffectHook(int index, const EffectHookCall& call);

void SetParticleRayFilter(ParticleRayFilter filter);
/// The filter's answer; true (keep the hit) when none is set.
bool FilterParticleRay(const ParticleRayQuery& query, const RayHit& hit);
/// The collision mask of a particle ray cast with these arguments.
uint32_t ParticleRayMask(const ParticleRayQuery& query);

}  // namespace zyn
