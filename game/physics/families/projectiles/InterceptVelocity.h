#pragma once
// Launch velocities that meet a moving target: the horizontal interception for a launch speed,
// then the vertical part that covers the height in the flight time.
//
//   zyn::Vector3 v = zyn::SolveInterceptVelocity(hand, target, 10.0f, gravity, targetVelocity);
//   if (v.IsZero()) ... no interception

#include "engine/core/math/Vector.h"

namespace zyn {

/// The launch velocity of horizontal speed `speed` that meets the target (position `target`,
/// velocity `targetVelocity`) in the flight time, with its vertical part under the vertical
/// acceleration `gravity`; with gravity 0 the whole velocity is scaled to `speed`. Zero when no
/// interception exists, including one that would lie in the past.
Vector3 SolveInterceptVelocity(const Vector3& launcher, const Vector3& target, float speed, float gravity,
                               const Vector3& targetVelocity);

/// SolveInterceptVelocity when its arc reaches the target within `clearance`; else the aim at
/// the target as it stands (target velocity 0) when that arc reaches; else the first answer.
Vector3 AimInterceptWithClearance(const Vector3& launcher, const Vector3& target, const Vector3& targetVelocity,
                                  float speed, float gravity, float clearance);

}  // namespace zyn
