/*
 * Tests an emitter's particles against the world along the path each one moved this step, and lets
 * hits change the particle, spawn effects and play sounds. CollideParticles checks whether the
 * emitter takes part at all, reads its settings once and walks the live particles; CollideParticle
 * casts the segments of one particle and responds to each hit. The emitter carries state between
 * calls: the height of its latest hit, which plane mode then uses in place of rays.
 */
#include "engine/fx/process/CollisionPass.h"

#include "engine/core/log/Log.h"
#include "engine/fx/EffectsVectorMath.h"
#include "engine/fx/EmitterDefinitions.h"
#include "engine/fx/FXView.h"
#include "engine/fx/process/EmitterIndices.h"
#include "engine/fx/process/EmitterProbes.h"
#include "engine/fx/process/HitEffects.h"
#include "engine/fx/process/ImpactSounds.h"
#include "engine/fx/process/ParticleCollision.h"
#include "engine/fx/process/ParticleHitHook.h"
#include "engine/fx/process/ParticleRays.h"
#include "engine/fx/process/SurfaceLookup.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/world/emitters/EmitterDataRecord.h"
#include "engine/world/emitters/EmitterDefinition.h"
#include "engine/world/emitters/EmitterInstance.h"
#include "engine/world/emitters/Particle.h"
#include "engine/world/emitters/SurfaceHit.h"

namespace zyn {

namespace {

constexpr int kCollisionPass = 1;
constexpr uint8_t kPlaneModeBit = 0x1;
// These two bits are read as one value, not as separate flags: 3 ignores nothing, 2 the anchor,
// and both 0 and 1 the anchor's hierarchy parent.
constexpr uint8_t kIgnoreBits = 0x3;
constexpr uint8_t kIgnoreNone = 0x3;
constexpr uint8_t kIgnoreAnchor = 0x2;
/// Collision flags: the hit effect on a first response only, or on every counted hit.
constexpr uint8_t kHitEffectFirstResponse = 0x2;
constexpr uint8_t kHitEffectEveryHit = 0x4;

CollisionPassCounters g_counters;

// Without a view for this pass nothing counts as near, so no particle is tested.
bool NearSecondPassCamera(const EmitterInstance& e, float distance) {
  if (GetEffectsViewCount(kCollisionPass) <= 0) return false;
  return DistanceSquared3(e.position, GetEffectsView(kCollisionPass).GetEye()) < distance * distance;
}

/// The hit of one segment: the remembered plane in plane mode, else the ray.
bool CastSegment(const EmitterInstance& e, const EmitterDataRecord& r, const Vector3& from, const Vector3& to,
                 Instance* ignore, SurfaceHit& out) {
  // Until a hit has set the plane height, plane mode falls through to the ray. After that only the
  // end point's height matters: with the plane at 2, an end at z = 1.5 hits and is reported at its
  // own x and y with z = 2.
  if ((r.flagsD & kPlaneModeBit) != 0 && (e.stateFlags & EmitterInstance::kStatePlaneKnown) != 0) {
    if (to.z >= e.planeHeight) return false;
    out.position = {to.x, to.y, e.planeHeight, 0.0f};
    out.normal = {0.0f, 0.0f, 1.0f, 0.0f};
    return true;
  }
  RayHit hit{};
  if (!FXRayCast(from, to, RayOptionsOf(r.flagsF), ignore, hit)) return false;
  out.position = hit.point;
  out.normal = hit.normal;
  return true;
}

}  // namespace

CollisionPassCounters& GetCollisionPassCounters() { return g_counters; }

Instance* CollisionIgnoredInstance(const EmitterInstance& e, const EmitterDefinition& d) {
  const uint8_t bits = d.record != nullptr ? d.record->flagsG & kIgnoreBits : 0;
  Instance* anchor = GetInstance(e.owner);
  if (bits == kIgnoreNone) return nullptr;
  if (bits == kIgnoreAnchor) return anchor;
  return HierarchyParentOf(anchor);
}

// Returns whether at least one hit was responded to, so the caller counts a particle once even
// when several of its segments hit.
bool CollideParticle(EmitterInstance& e, const EmitterDefinition& d, Particle& p, float step,
                     const ParticleCollisionSettings& s, Instance* ignore) {
  if (d.record == nullptr) return false;
  ++g_counters.tests;
  // The detect response may find several surfaces along one move; the others stop after the first.
  const int probes = s.type == kResponseDetect ? ParticleCollisionSettings::kDetectSegments : 1;
  const Matrix* frame = CollidesInEmitterSpace(d) ? &e.transform : nullptr;
  Vector3 from = fxmath::TransformPoint(frame, p.previousPosition);
  const Vector3 to = fxmath::TransformPoint(frame, p.position);
  // Taken from the whole move, before the loop shortens the segment, so every hit of this particle
  // reports the same velocity. A step of 0 gives zero velocity instead of a division by zero.
  const Vector3 velocity = fxmath::Scale(fxmath::Sub(to, from), step > 0.0f ? 1.0f / step : 0.0f);
  bool hitAny = false;
  for (int probe = 0; probe < probes; ++probe) {
    SurfaceHit hit;
    hit.start = from;
    hit.end = to;
    if (!CastSegment(e, *d.record, from, to, ignore, hit)) break;
    hit.velocity = velocity;
    hit.offset = fxmath::Sub(hit.position, from);
    hit.emitter = &e;
    hit.eventHook = d.record->hookValue;
    hit.impactSound = d.record->impactSound;
    // The collision world carries no material ids: a hit's material is 0, which the table's
    // entries for any material take.
    LookUpParticleSurface(hit.material, d.record->surfaces.Get(), d.record->surfaceCount, hit);
    // The game's hook may let the particle pass on through what it hit.
    if (GetDataFlag(d, kDataFlagHitHook) && CallParticleHitHook(e, &p, hit) == 0) break;
    const int32_t code = RespondToHit(e, d, p, s, hit);
    const uint8_t f = d.record->flagsF;
    // Code 1 from the response marks a first response. The every-hit bit wins when both are set,
    // and impact sounds depend on the same bits as the effects.
    if ((f & kHitEffectEveryHit) != 0 || ((f & kHitEffectFirstResponse) != 0 && code == 1)) {
      if (SpawnHitEffect(e, hit, true)) ++g_counters.hitEffects;
      if (hit.found != 0 && PlayImpactSound(hit)) ++g_counters.impactSounds;
    }
    // Set in every mode, since plane mode needs one real hit before it can do without rays.
    e.stateFlags |= EmitterInstance::kStatePlaneKnown;
    e.planeHeight = hit.position.z;
    ++g_counters.hits;
    hitAny = true;
    // The next probe covers only the rest of the move, from this hit to the same end point.
    from = hit.position;
  }
  return hitAny;
}

int32_t CollideParticles(EmitterInstance& e, const EmitterDefinition& d, float step) {
  if (d.options[emitter::kOptionCollisions] == 0 || d.record == nullptr) return 0;
  const ParticleCollisionSettings s = ReadCollisionSettings(*d.record);
  if (!NearSecondPassCamera(e, s.distance)) return 0;
  Instance* ignore = CollisionIgnoredInstance(e, d);
  // These two responses can affect the rest of a path's trail, so the walk must meet the newest
  // particle first and reach the older ones after the hit.
  const bool newestFirst = s.type == kResponseStop || s.type == kResponseClearColour;
  const bool path = d.Kind() == emitter::kKindPath;
  bool trailStopped = false;
  bool trailCleared = false;
  int32_t hits = 0;
  const int32_t live = e.particles.LiveCount();
  Particle* p = newestFirst ? e.particles.Newest() : e.particles.Oldest();
  for (int32_t i = 0; p != nullptr && i < live; ++i) {
    // Fetched before the particle is handled, so the walk does not rely on its links afterwards.
    Particle* following = e.particles.Linked(*p, !newestFirst);
    // Particles past the hit are no longer tested or counted. If the second newest of five hits,
    // the three older ones are marked died, or lose their colour in the branch below, and the
    // result is 1.
    if (trailStopped) {
      p->flags |= Particle::kFlagDied;
    } else if (trailCleared) {
      p->colour0 = {};
    } else if (IsTestedForCollision(*p, s) && CollideParticle(e, d, *p, step, s, ignore)) {
      ++hits;
      if (newestFirst && path) {
        trailStopped = s.type == kResponseStop;
        trailCleared = s.type == kResponseClearColour;
      }
    }
    p = following;
  }
  return hits;
}

void LogCollisionSummary() {
  const EmitterProbeCounters& probes = GetEmitterProbeCounters();
  Log("[Effects] collisions: particles tested %llu, hits %llu, hit effects %llu, impact sounds %llu; probe rays "
      "%llu, probe hits %llu, particles at probe hits %llu, their effects %llu, their impact sounds %llu",
      static_cast<unsigned long long>(g_counters.tests), static_cast<unsigned long long>(g_counters.hits),
      static_cast<unsigned long long>(g_counters.hitEffects), static_cast<unsigned long long>(g_counters.impactSounds),
      static_cast<unsigned long long>(probes.rays), static_cast<unsigned long long>(probes.hits),
      static_cast<unsigned long long>(probes.particles), static_cast<unsigned long long>(probes.effects),
      static_cast<unsigned long long>(probes.sounds));
}

}  // namespace zyn
