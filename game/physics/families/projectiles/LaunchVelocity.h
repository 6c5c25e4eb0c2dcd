#pragma once
// The launch velocity of a throw at a fixed speed that lands on a target under gravity, found
// by bisecting the share of the speed that goes into the horizontal; when no share lands
// within kLaunchTolerance of the target's height, the throw goes straight at the target.
//
//   zyn::Vector3 v = zyn::SolveLaunchVelocity(hand, target, 12.0f, 9.8f);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

/// Height difference at the target that counts as a landing.
inline constexpr float kLaunchTolerance = 0.1f;
inline constexpr uint32_t kLaunchBisections = 20;

Vector3 SolveLaunchVelocity(const Vector3& start, const Vector3& target, float speed, float gravity);

/// The rotation of an effect standing on a surface of unit normal `n` (as bullet strikes are
/// born): x = -atan2(n.y, n.z), y the normal's tilt towards x, z = 0.
Vector3 StrikeRotation(const Vector3& n);

}  // namespace zyn
