#pragma once
// The flight of a body under gravity along Z, and where it passes closest to a point.
//
//   zyn::BallisticArc jump = {feet, launchVelocity, -9.81f, 1.5f};
//   float times[4];
//   zyn::Vector3 points[4];
//   int count = zyn::ArcClosestToPoint(times, points, jump, handhold, false);
//
// Position at time t: start + velocity t + 0.5 (0, 0, gravity) t^2; velocity: velocity +
// (0, 0, gravity) t. Result times are clamped to the duration. The segment query lives with
// the collision queries (engine/collision/geometry/ArcClosestToSegment.h).

#include "engine/core/math/Vector.h"

namespace zyn {

struct BallisticArc {
  Vector3 start;     ///< position at time 0
  Vector3 velocity;  ///< velocity at time 0 (its w lane is carried along)
  float gravity;     ///< acceleration along Z, negative for a fall
  float duration;    ///< last time of the arc
};

/// Position of the arc at time t.
Vector3 ArcPosition(const BallisticArc& arc, float t);
/// Velocity of the arc at time t.
Vector3 ArcVelocity(const BallisticArc& arc, float t);
/// Up to two times at which the arc passes closest to q (local minima of the distance), each
/// written with q itself as the point; returns the count (0 to 2). A negative time is dropped,
/// or becomes 0 with clampNegative.
int ArcClosestToPoint(float* times, Vector3* points, const BallisticArc& arc, const Vector3& q, bool clampNegative);

}  // namespace zyn
