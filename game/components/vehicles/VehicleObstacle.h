#pragma once
// The navigation obstacle a standing vehicle offers: the box of its chassis's half extents,
// turned with the instance, made once the vehicle is slower than walking pace and kept while
// it moves again; a vehicle told to offer none gives its obstacle back. The vehicle family's
// owner update keeps it each frame; the family's teardown releases it.
//
//   zyn::KeepVehicleObstacle(instance);

#include <cstdint>

namespace zyn {

class Instance;
class VehicleState;

/// The planner's parameter of a vehicle's obstacle.
inline constexpr uint32_t kVehicleObstacleParameter = 15;
/// Slower than this (the vehicle's speed reading) a vehicle stands as an obstacle.
inline constexpr float kVehicleObstacleSpeed = 1.0f;

/// Makes the obstacle when there is none, the vehicle may offer one and stands; releases it
/// when the vehicle may not. Nothing for an instance without a vehicle of its own.
void KeepVehicleObstacle(Instance& instance);
/// Gives the obstacle back when there is one.
void ReleaseVehicleObstacle(VehicleState& state);

}  // namespace zyn
