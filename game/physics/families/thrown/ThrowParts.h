#pragma once
// What throw aiming needs of the gameplay components not built yet: their trajectory
// simulation and their aiming operation. The least parts simulate no motion (the arc ends
// where it starts) and give a base elevation of 0.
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
  /// The base elevation (radians) of the aiming operation from `start` along `up` and the
  /// horizontal direction `towards` to `target`.
  virtual float BaseElevation(const Vector3& start, const Vector3& up, const Vector3& towards,
                              const Vector3& target) = 0;
};

class LeastThrowParts final : public ThrowParts {
 public:
  Vector3 SimulateTrajectory(const TrajectoryQuery& query, uint32_t) override { return query.start; }
  float BaseElevation(const Vector3&, const Vector3&, const Vector3&, const Vector3&) override { return 0.0f; }
};

ServiceSlot<ThrowParts>& ThrowPartsSlot();

}  // namespace zyn
