#pragma once
// The sweep of one body shape from where its collision entry stands to its place under a new
// body pose, which the pose integration uses to pull fast bodies back in front of what they
// would cross. The world's own sweeps (ShapeSweeps.h) are in force unless a test puts a
// double in the slot.
//
//   zyn::ShapeSweepResult result;
//   if (zyn::GetShapeSweeper().SweepShape(world, &result, shape, position, orientation, radius, false)) ...

#include "engine/collision/geometry/Aabb.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class PhysicsShape;
class PhysicsWorld;

/// What a sweep crossed: the normal pushed along, and the new centre's distance in front of
/// the surface (negative behind it).
struct ShapeSweepResult {
  Vector3 normal{};
  float distance = kMaxFloat;
};

class ShapeSweeper {
 public:
  virtual ~ShapeSweeper() = default;
  /// Sweeps the shape from its entry's centre to its centre under (position, orientation),
  /// `radius` beyond; with `alongVelocity` the distance is measured against the motion.
  /// True when something stands in the way (and `result` says where).
  virtual bool SweepShape(PhysicsWorld& world, ShapeSweepResult* result, PhysicsShape& shape,
                          const Vector3& position, const Quaternion& orientation, float radius,
                          bool alongVelocity) = 0;
};

ServiceSlot<ShapeSweeper>& ShapeSweeperSlot();
inline ShapeSweeper& GetShapeSweeper() { return ShapeSweeperSlot().Get(); }

}  // namespace zyn
