#pragma once
// Whether an agent can walk in a straight line from a point of one area to a point of
// another: both areas of one planner, and the straight walk between their points nearest to
// the two given points crossing only areas the request may use.
//
//   if (bfx::CanWalkStraight(from, fromArea, to, toArea, filter)) ... no search needed ...

#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

class AreaHandle;
struct AreaFilter;

/// Points in world coordinates; false when either handle is unset or gone, or the two
/// belong to different spaces.
bool CanWalkStraight(const Vec3& a, const AreaHandle& areaA, const Vec3& b, const AreaHandle& areaB,
                     const AreaFilter& filter);

}  // namespace bfx
