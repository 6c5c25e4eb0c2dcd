#pragma once
// The sweep of one body shape from where its collision entry stands to its place under a new
// body pose: the segment from the old centre to just beyond the new one, through the static
// items and the other shapes. The nearest crossing is reported to the class handlers as one
// contact, so game code sees the impact of a body that never came to overlap anything.
//
//   zyn::ShapeSweepResult result;
//   if (zyn::SweepShape(world, &result, shape, position, orientation, radius, false)) ...

#include "engine/physics/shapes/ShapeSweeper.h"

namespace zyn {

/// Sweeps `shape` to its centre under (position, orientation), `radius` beyond it. True when
/// something stands in the way and no static handler refused the crossing; `result` then
/// holds the normal and the new centre's distance in front of the surface (measured against
/// the motion with `alongVelocity`).
bool SweepShape(PhysicsWorld& world, ShapeSweepResult* result, PhysicsShape& shape, const Vector3& position,
                const Quaternion& orientation, float radius, bool alongVelocity);

/// The sweeper the pose integration uses unless a test puts another in force.
class WorldShapeSweeps final : public ShapeSweeper {
 public:
  bool SweepShape(PhysicsWorld& world, ShapeSweepResult* result, PhysicsShape& shape, const Vector3& position,
                  const Quaternion& orientation, float radius, bool alongVelocity) override {
    return zyn::SweepShape(world, result, shape, position, orientation, radius, alongVelocity);
  }
};

}  // namespace zyn
