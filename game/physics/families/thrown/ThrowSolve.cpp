/*
 * Solves a launch velocity for one speed at a time and checks each by simulating its trajectory
 * through the parts slot, stopping at the first that lands close enough.
 */
#include "game/physics/families/thrown/ThrowSolve.h"

#include <initializer_list>

#include "game/physics/families/projectiles/LaunchVelocity.h"
#include "game/physics/families/thrown/ThrowParts.h"

namespace zyn {

ServiceSlot<ThrowParts>& ThrowPartsSlot() {
  static LeastThrowParts least;
  static ServiceSlot<ThrowParts> slot(least);
  return slot;
}

bool ArcReachesTarget(const Vector3& start, const Vector3& target, const Vector3& velocity, float value, float radius) {
  const TrajectoryQuery query = {start, velocity, value, kReachLimit};
  const Vector3 end = ThrowPartsSlot().Get().SimulateTrajectory(query, kReachSteps);
  const Vector3 miss = {end.x - target.x, end.y - target.y, end.z - target.z, 0.0f};
  // Comparing squares spares a square root; an end exactly at the radius counts as reaching.
  return miss.LengthSquared() <= radius * radius;
}

Vector3 SolveThrow(const Vector3& start, const Vector3& target, const ThrowSpeeds& speeds, float gravity,
                   float radius) {
  const Vector3 first = SolveLaunchVelocity(start, target, speeds.first, gravity);
  if (ArcReachesTarget(start, target, first, gravity, radius)) return first;
  for (float speed : {speeds.second, speeds.third}) {
    // This speed has already failed above: {8, 8, 16} tries 8 and then 16.
    if (speed == speeds.first) continue;
    const Vector3 other = SolveLaunchVelocity(start, target, speed, gravity);
    if (ArcReachesTarget(start, target, other, gravity, radius)) return other;
  }
  // No speed reached, so the caller gets a velocity that failed the check and cannot tell this
  // from the result.
  return first;
}

}  // namespace zyn
