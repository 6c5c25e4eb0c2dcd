#pragma once
// The continuous-collision push-out of the pose integration: a body whose shapes would leave
// their margins under the new pose has each shape swept there, and the new position is
// pushed back in front of what the sweep crossed, a few times at most.
//
//   Vector3 position = ...;          // the integrated position
//   zyn::PushOutFastShapes(*body, &position, orientation);

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class PhysicsBody;

/// Pushes for one shape; a shape that needs the last one ends the body's sweeps this step.
inline constexpr int kMaxPushesPerShape = 4;

/// Sets the body's fast-moving flag when a shape moves beyond its margin under the new pose,
/// and with the flag set (by that or before) clears it and sweeps every shape, moving
/// *position back in front of what they cross.
void PushOutFastShapes(PhysicsBody& body, Vector3* position, const Quaternion& orientation);

}  // namespace zyn
