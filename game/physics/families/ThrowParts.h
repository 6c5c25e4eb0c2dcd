#pragma once
// What throw aiming needs of the gameplay components not built yet: their trajectory
// simulation. The least parts simulate no motion (the arc ends where it starts).
//
//   zyn::Vector3 end = zyn::ThrowPartsSlot().Get().SimulateTrajectory(query, 10);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

/// The trajectory simulation's input record.
struct TrajectoryQuery {
  Vector3 start;
  Vector3 velocity;
  float value;
  float limit;
};

class ThrowParts {
 public:
  virtual ~ThrowParts() = default;
  /// Where the trajectory is after `steps` steps.
  virtual Vector3 SimulateTrajectory(const TrajectoryQuery& query, uint32_t steps) = 0;
};

class LeastThrowParts final : public ThrowParts {
 public:
  Vector3 SimulateTrajectory(const TrajectoryQuery& query, uint32_t) override { return query.start; }
};

ServiceSlot<ThrowParts>& ThrowPartsSlot();

}  // namespace zyn
