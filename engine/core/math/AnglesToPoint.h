#pragma once
// Signed angles from where an instance faces to a point: the turn in the ground plane that NPC
// senses, level logic and the melee sweep measure (headings as the Euler angles measure them:
// heading h faces (sin h, -cos h)), and the angle about an instance's own up axis.
//
//   float turn = zyn::YawDifferenceToPoint(position, facing, target);   // radians, -pi..pi

#include "engine/core/math/Vector.h"

namespace zyn {

/// The heading of the direction from `from` to `point` minus the heading of `facing`, wrapped
/// into -pi..pi; 0 when either has no length in the ground plane.
float YawDifferenceToPoint(const Vector3& from, const Vector3& facing, const Vector3& point);
/// The signed angle about `up` from `forward` to the direction from `position` to `point`, both
/// taken in the plane across `up`; 0 when either cannot be normalised. With a world matrix:
/// up its third row, forward its negated second row (alias AngleToPointAboutUp).
float AngleToPointAboutUp(const Vector3& position, const Vector3& forward, const Vector3& up, const Vector3& point);

}  // namespace zyn
