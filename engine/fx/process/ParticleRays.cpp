/*
 * Turns a flags byte into ray options and casts one ray with them. The options feed a query that
 * first gives the cast its mask and then lets the game's filter judge the hit found.
 */
#include "engine/fx/process/ParticleRays.h"

#include "engine/collision/CollisionWorld.h"
#include "game/physics/effects/EffectHookTable.h"
#include "game/physics/effects/EffectRecords.h"

namespace zyn {

namespace {

constexpr uint8_t kStaticBit = 1u << 3;
constexpr uint8_t kDynamicBit = 1u << 4;
constexpr uint8_t kExtraABit = 1u << 5;
constexpr uint8_t kExtraBBit = 1u << 6;
constexpr uint8_t kTagBit = 1u << 7;

}  // namespace

// Flags 0x18 have bits 3 and 4 set, which gives statics and dynamics and leaves the other three
// off.
ParticleRayOptions RayOptionsOf(uint8_t flags) {
  ParticleRayOptions o;
  o.statics = (flags & kStaticBit) != 0;
  o.dynamics = (flags & kDynamicBit) != 0;
  o.extraA = (flags & kExtraABit) != 0;
  o.extraB = (flags & kExtraBBit) != 0;
  o.tag = (flags & kTagBit) != 0;
  return o;
}

bool FXRayCast(const Vector3& from, const Vector3& to, const ParticleRayOptions& o, Instance* ignore, RayHit& hit) {
  if (!o.statics && !o.dynamics) return false;
  ParticleRayQuery query;
  query.shooter = ignore;
  query.statics = o.statics;
  query.dynamics = o.dynamics;
  query.flagC = o.extraA;
  query.characters = o.extraB;
  query.noFilter = o.tag;
  SimpleRayHit found{};
  if (!RayCastGameWorld(ParticleRayMask(query), from, to, &found, ignore)) return false;
  if (!FilterParticleRay(query, found.hit)) return false;
  // Written on success alone, so a miss or a refused hit leaves the caller's record untouched.
  hit = found.hit;
  return true;
}

}  // namespace zyn
