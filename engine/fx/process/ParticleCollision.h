#pragma once
// How a particle answers a hit of the collision world: it stops, bounces off the surface
// with the definition's restitution, only counts the hit, or loses its base colour; and
// which particles a collision pass tests. The settings come from the emitter's data record.
//
//   const zyn::ParticleCollisionSettings s = zyn::ReadCollisionSettings(*definition.record);
//   if (zyn::IsTestedForCollision(particle, s) && hit) zyn::RespondToHit(emitter, definition, particle, s, surfaceHit);

#include <cstdint>

namespace zyn {

struct EmitterDataRecord;
struct EmitterDefinition;
struct EmitterInstance;
struct Particle;
struct SurfaceHit;

/// Response types.
enum ParticleResponse : int32_t {
  kResponseNone = 0,
  kResponseStop = 1,
  kResponseBounce = 2,
  kResponseDetect = 3,
  kResponseClearColour = 4,
  kResponseBounceAndReport = 5,
};

struct ParticleCollisionSettings {
  /// Probe segments a detect-only test casts per frame; other types cast one.
  static constexpr int kDetectSegments = 4;

  int32_t type = kResponseNone;
  float distance = 0.0f;  ///< collisions run only for emitters nearer than this to a view
  float restitution = 0.0f;
  uint8_t mostResponses = 0;
  uint8_t interval = 0;  ///< 2 or more: only slots that are multiples of it are tested
};

/// The collision settings of a data record.
ParticleCollisionSettings ReadCollisionSettings(const EmitterDataRecord& record);
/// The particle's response count (the low 7 bits of its mode word).
uint32_t ResponseCount(const Particle& particle);
/// True when a collision pass tests the particle: every particle with an interval below 2,
/// else one whose count has not passed the most and whose slot is a multiple of the interval.
bool IsTestedForCollision(const Particle& particle, const ParticleCollisionSettings& settings);
/// True when the definition's particles live in the emitter's space (option 32, not kind 4):
/// their rays run through the emitter transform and their hits come back through its inverse.
bool CollidesInEmitterSpace(const EmitterDefinition& definition);
/// Answers the hit by the settings' type and stores the code as the response count; returns
/// the code (the count + 1; -2 for a bounce that reports).
int32_t RespondToHit(EmitterInstance& emitter, const EmitterDefinition& definition, Particle& particle,
                     const ParticleCollisionSettings& settings, const SurfaceHit& hit);

}  // namespace zyn
