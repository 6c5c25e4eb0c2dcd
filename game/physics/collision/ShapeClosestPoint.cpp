/*
 * Finds the closest point by working in the geometry's own terms: a sphere is treated as a capsule
 * whose axis is one point, and a box is clamped in its local frame.
 */
#include "game/physics/collision/ShapeClosestPoint.h"

#include <algorithm>

#include "engine/collision/CollisionGeomEntry.h"
#include "engine/core/math/Quaternion.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/shapes/PhysicsShape.h"

namespace zyn {

Vector3 ClosestPointOnShape(const PhysicsShape& shape, const Vector3& p) {
  Vector3 at;
  Quaternion turn;
  shape.GetWorldPose(&at, &turn);
  const CollisionGeomEntry* entry = shape.collisionEntry;
  if (entry == nullptr) return at;
  switch (entry->type) {
    case kEntrySphere:
    case kEntryCapsule: {
      Vector3 axisPoint = at;
      if (entry->type == kEntryCapsule) {
        // The capsule's axis is its local z, and length spans the axis segment without the rounded
        // ends.
        const Vector3 half = QuaternionRotate(turn, Vector3{0.0f, 0.0f, 0.5f * entry->length, 0.0f});
        const Vector3 a = phys::Sub(at, half);
        const Vector3 d = phys::Scale(half, 2.0f);
        const float dd = Dot3(d, d);
        // For length 2, radius 0.5, no turn and p (3, 0, 5), t is 12 / 4, clamped to 1. The axis
        // point is (0, 0, 1) and the result (0.3, 0, 1.4). A zero length takes t as 0 and avoids
        // dividing by zero.
        const float t = dd > 0.0f ? std::clamp(Dot3(phys::Sub(p, a), d) / dd, 0.0f, 1.0f) : 0.0f;
        axisPoint = phys::MulAdd(a, d, t);
      }
      const Vector3 out = phys::Sub(p, axisPoint);
      const float length = out.Length();
      if (length <= entry->radius) return p;
      return phys::MulAdd(axisPoint, out, entry->radius / length);
    }
    case kEntryBox: {
      const Vector3 local = phys::RotateInverse(turn, phys::Sub(p, at));
      const Vector3 h = phys::Scale(entry->size, 0.5f);
      const Vector3 clamped{std::clamp(local.x, -h.x, h.x), std::clamp(local.y, -h.y, h.y),
                            std::clamp(local.z, -h.z, h.z), 0.0f};
      return phys::Add(at, QuaternionRotate(turn, clamped));
    }
    default:
      return at;
  }
}

}  // namespace zyn
