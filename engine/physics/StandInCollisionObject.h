#pragma once
// The collision object a shape forwards to until the collision world's geometry entries
// take over: it keeps the kind, size, flags and world pose it is given and nothing more.
// Every call a shape makes on its collision object goes through this one record, so the
// real entry replaces it in one place.

#include <cstdint>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class PhysicsShape;

/// Geometry kinds a shape can give its collision object.
enum class StandInGeometry : uint8_t { kNone, kBox, kSphere, kCapsule, kGeometry };

struct StandInCollisionObject {
  /// Flag 0x40: a moving shape without a body.
  static constexpr uint8_t kMovingBodiless = 0x40;

  PhysicsShape* owner;
  Vector3 position;          ///< world position
  Vector3 previousPosition;  ///< position before the last move
  Quaternion orientation;    ///< world orientation
  Vector3 localOffset;       ///< the shape's local position
  Vector3 extents;           ///< box half extents
  float radius;              ///< sphere and capsule radius
  float length;              ///< capsule length
  StandInGeometry geometry;
  uint8_t flags;
  bool placedStatic;         ///< placed as a static entry
  bool inUse;

  /// Moves the object to a world pose, keeping the previous position.
  void MoveTo(const Vector3& worldPosition, const Quaternion& worldOrientation) {
    previousPosition = position;
    position = worldPosition;
    orientation = worldOrientation;
  }
};

}  // namespace zyn
