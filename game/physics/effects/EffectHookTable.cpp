/*
 * Keeps a table of effect hooks and one optional particle ray filter, and builds the collision
 * mask for a particle ray from its query.
 */
#include "game/physics/effects/EffectHookTable.h"

#include "game/physics/effects/EffectRecords.h"

namespace zyn {

namespace {

EffectHook g_hooks[kEffectHookCount] = {};
ParticleRayFilter g_rayFilter = nullptr;

constexpr uint32_t kParticleRayBase = 0x10001;
constexpr uint32_t kParticleRayStatics = 0x10003;
constexpr uint32_t kParticleRayDynamics = 0x82241980;
constexpr uint32_t kParticleRayFlagC = 0x200;
constexpr uint32_t kParticleRayCharacters = 0x4000000;

bool IsHookIndex(int index) { return index >= 0 && index < kEffectHookCount; }

}  // namespace

void SetEffectHook(int index, EffectHook hook) {
  // An index out of range is ignored, and a null hook empties the entry.
  if (IsHookIndex(index)) g_hooks[index] = hook;
}

EffectHook GetEffectHook(int index) { return IsHookIndex(index) ? g_hooks[index] : nullptr; }

int32_t CallEffectHook(int index, const EffectHookCall& call) {
  const EffectHook hook = GetEffectHook(index);
  // An empty entry or an index out of range answers 1.
  return hook != nullptr ? hook(call) : 1;
}

void SetParticleRayFilter(ParticleRayFilter filter) { g_rayFilter = filter; }

bool FilterParticleRay(const ParticleRayQuery& query, const RayHit& hit) {
  // With no filter installed, every hit is accepted.
  return g_rayFilter == nullptr || g_rayFilter(query, hit);
}

uint32_t ParticleRayMask(const ParticleRayQuery& query) {
  // The statics mask already contains the base bits; the other groups are added on top. Statics
  // with characters gives 0x4010003.
  uint32_t mask = query.statics ? kParticleRayStatics : kParticleRayBase;
  if (query.dynamics) mask |= kParticleRayDynamics;
  if (query.flagC) mask |= kParticleRayFlagC;
  if (query.characters) mask |= kParticleRayCharacters;
  return mask;
}

}  // namespace zyn
