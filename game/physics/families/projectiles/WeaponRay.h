#pragma once
// The ray of a shot: clamped to the weapon's reach, extended to the full reach when a short
// ray hits nothing, and classified by what it struck (a shape with an owner record, an
// instance's primitive, a ragdoll part, or nothing).
//
//   zyn::WeaponRayQuery query{};
//   query.start = muzzle; query.end = aimPoint; query.maxLength = 100.0f; query.mask = mask;
//   if (zyn::CastWeaponRay(shooter, &query) & zyn::kWeaponRayHit) ... query.hitInstance, query.surface

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

/// Mask of the second cast of a ray extended to its full reach.
inline constexpr uint32_t kWeaponRayExtendedMask = 0xC7241B83;
/// Low byte of CastWeaponRay's result on a hit.
inline constexpr uint32_t kWeaponRayHit = 1;
/// Group and sub-group of a ray that struck no primitive; the group of a ragdoll part.
inline constexpr uint8_t kWeaponRayNoPrimitive = 255;
inline constexpr uint8_t kWeaponRayRagdollGroup = 254;

/// Where the counting cast ended and a word of it (its hit kind).
struct WeaponRayHitRecord {
  float x, y, z;
  uint32_t word;
};

/// A caller-owned record: the inputs first, then what the cast found.
struct WeaponRayQuery {
  Vector3 start;
  Vector3 end;
  float maxLength;  ///< 0 or below: no limit
  uint32_t mask;    ///< collision mask of the first cast
  uint8_t spare;
  uint8_t firstPass;  ///< cast through the physics bodies first
  Vector3 hitPoint;     ///< out: end of the cast that counted
  Vector3 direction;    ///< out: unit ray direction
  Vector3 extendedEnd;  ///< out: the requested end, when the ray was extended
  WeaponRayHitRecord hitRecord;  ///< out
  Instance* shooter;             ///< carried; the casts ignore the shooter argument
  InstanceHandle hitInstance;    ///< out: struck instance or {0, 0}
  const void* hitShape;          ///< out: struck shape (kind 3) or null
  const void* hitOwner;          ///< out: the shape's owner record or null
  int32_t ownerFlags;            ///< out: -1 without an owner record
  uint8_t group;                 ///< out: 255 none, 254 ragdoll part
  uint8_t subGroup;              ///< out: 255 none; the part index for a ragdoll part
  uint8_t primKind;              ///< out: 255 none
  uint32_t surface;              ///< out
  uint8_t partRecord[16];        ///< out: ragdoll hits
  Vector3 hitVelocity;           ///< out: of the struck part or object
};

/// Casts the shot's ray and fills the query's outputs; returns kWeaponRayHit on a hit, else 0.
/// A ray from a point to itself casts nothing and takes the shooter's negated forward axis as
/// its direction.
uint32_t CastWeaponRay(Instance* shooter, WeaponRayQuery* query);

}  // namespace zyn
