#pragma once
// The angle NPC senses and level logic measure between where an instance faces and a point:
// the signed turn, in the ground plane, from the facing direction to the direction from the
// instance to the point (headings as the Euler angles measure them: heading h faces
// (sin h, -cos h)).
//
//   float turn = zyn::YawDifferenceToPoint(position, facing, target);   // radians, -pi..pi

#include "engine/core/math/Vector.h"

namespace zyn {

/// The heading of the direction from `from` to `point` minus the heading of `facing`, wrapped
/// into -pi..pi; 0 when either has no length in the ground plane.
float YawDifferenceToPoint(const Vector3& from, const Vector3& facing, const Vector3& point);

}  // namespace zyn
