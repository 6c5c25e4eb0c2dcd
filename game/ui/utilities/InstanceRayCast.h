#pragma once
// A ray tested against the collision primitives of one instance (its boxes, capsules and
// spheres, placed by their segments), as the HUD's aim and the scripts' line checks ask it.
//
//   zyn::InstanceRayHit hits[4];
//   uint32_t n = zyn::RayCastInstanceCollision(hits, 4, eye, target, *door, false);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
struct CollisionPrimRef;

struct InstanceRayHit {
  static constexpr int32_t kPrimitiveHit = 2;
  Vector3 point;   ///< start + distance x direction
  Vector3 normal;
  float distance;  ///< along the normalised direction from the start
  const CollisionPrimRef* primitive;  ///< null for a shape of the rigid body
  int32_t kind;
};

/// The surface types a filtered ray sees.
inline constexpr uint8_t kRaySurfaceA = 8;
inline constexpr uint8_t kRaySurfaceB = 6;

/// Tests the ray from start to end against each box, capsule and sphere of the instance's
/// collide component (with `surfaceFilter`, only those of surface 8 or 6), in table order,
/// until `maximum` hits; without a hit there (and without the filter, since a body's shapes
/// have no surface type) each box, capsule and sphere shape of the instance's rigid body at
/// its world pose. Returns the count written; none for a ray of no length.
uint32_t RayCastInstanceCollision(InstanceRayHit* hits, uint32_t maximum, const Vector3& start, const Vector3& end,
                                  Instance& instance, bool surfaceFilter);

}  // namespace zyn
