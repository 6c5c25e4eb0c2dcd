/*
 * Turns the wind sources in a particle's mask into one scaled vector, which ApplyParticleWind adds
 * either to the stored drift, over time, or to the caller's velocity.
 */
#include "engine/fx/process/ParticleWind.h"

#include <cstdint>

#include "engine/fx/WindSystem.h"

namespace zyn {

namespace {

constexpr int kParamWindResponse = 32;
constexpr int kOptionWindInVelocity = 24;
constexpr float kWindScale = 500.0f;

}  // namespace

Vector4 ParticleWind(const Particle& p, float factor) {
  // The valid bit names no source; left in, it would keep an empty mask from returning early.
  const uint64_t mask = p.windMask & ~WindSystem::kValidBit;
  if (mask == 0) return {};
  const Vector4 w = GetWindSystem().SumWind(mask, p.position);
  const float s = kWindScale * factor;
  return {w.x * s, w.y * s, w.z * s, 0.0f};
}

void ApplyParticleWind(Particle& p, const EmitterDefinition& d, float dt, Vector3* velocity) {
  const float response = d.params[kParamWindResponse];
  // Written negated so that a NaN response also stops here.
  if (!(response > 0.0f)) return;
  const Vector4 w = ParticleWind(p, response);
  if (d.options[kOptionWindInVelocity] == 0) {
    p.driftVelocity.x += dt * w.x;
    p.driftVelocity.y += dt * w.y;
    p.driftVelocity.z += dt * w.z;
  } else if (velocity != nullptr) {
    velocity->x += w.x;
    velocity->y += w.y;
    velocity->z += w.z;
  }
}

}  // namespace zyn
