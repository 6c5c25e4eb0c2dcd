#pragma once
// What a weapon ray needs of the instance layer beyond the collision world: the ray through
// the physics bodies, what a struck shape's owner record says, the ragdoll part a shape
// stands for and the surface an object's data gives. The least parts find no body, describe
// every shape as ownerless and know no ragdolls, so a weapon ray sees the collision world only.
//
//   zyn::BodyRayHit body;
//   if (zyn::WeaponRayPartsSlot().Get().CastBodyRay(mask | zyn::kBodyRayClass, start, end, shooter, &body)) ...

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct CollisionGeomEntry;

/// Class bit added to the mask of the ray through the physics bodies.
inline constexpr uint32_t kBodyRayClass = 0x40000000;

/// A hit of the ray through the physics bodies: always a struck shape.
struct BodyRayHit {
  Vector3 point;
  const void* shape;
};

/// What a struck shape's owner record says.
struct ShapeOwnerInfo {
  uint8_t surface;     ///< the byte of the shape's fourth word
  const void* owner;   ///< the owner record, or null
  int32_t ownerFlags;  ///< its flags, -1 without one
};

/// A ragdoll part that a ray struck.
struct RagdollPartHit {
  uint8_t partIndex;
  uint8_t partRecord[16];
  Vector3 velocity;
};

class WeaponRayParts {
 public:
  virtual ~WeaponRayParts() = default;
  /// The ray through the physics bodies (the shooter ignored); false when it finds nothing.
  virtual bool CastBodyRay(uint32_t mask, const Vector3& start, const Vector3& end, Instance* shooter,
                           BodyRayHit* out) = 0;
  /// The owner record of a struck shape (a body's shape or a static collision item).
  virtual ShapeOwnerInfo DescribeShape(const void* shape) = 0;
  /// The ragdoll part of `struck` that the entry belongs to; false without a ragdoll.
  virtual bool FindRagdollPart(Instance& struck, const CollisionGeomEntry* entry, RagdollPartHit* out) = 0;
  /// The surface value of the struck object's data.
  virtual uint32_t ObjectSurface(Instance& struck) = 0;
};

class LeastWeaponRayParts final : public WeaponRayParts {
 public:
  bool CastBodyRay(uint32_t, const Vector3&, const Vector3&, Instance*, BodyRayHit*) override { return false; }
  ShapeOwnerInfo DescribeShape(const void*) override { return {0, nullptr, -1}; }
  bool FindRagdollPart(Instance&, const CollisionGeomEntry*, RagdollPartHit*) override { return false; }
  uint32_t ObjectSurface(Instance&) override { return 0; }
};

ServiceSlot<WeaponRayParts>& WeaponRayPartsSlot();

}  // namespace zyn
