#pragma once
// The nearest wall around a point of an area: the edges within a radius that a request
// cannot cross (no neighbour, a neighbour restricted for it, or one whose flags it is not
// allowed), found by a flood over the areas it can reach from the point's nearest point.
//
//   bfx::NearestWallResult wall;
//   if (!bfx::FindNearestWall(spaceHandle, areaHandle, point, 400.0f, filter, &wall)) use(wall.wall);

#include <cstdint>

#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

class AreaHandle;
class ResourceHandle;
struct AreaFilter;

struct NearestWallResult {
  /// The flood's answer: 1 when no wall lies within the radius.
  uint8_t hit;
  /// The area's point nearest to the query point (world coordinates).
  Vec3 nearest;
  /// The nearest wall point (world coordinates) when there is a wall; else the query point.
  Vec3 wall;
};

/// True when no wall lies within `radius` of the area's point nearest to `point` (world
/// coordinates); false with the wall point in `result` (optional) when one does, or when the
/// space or the area is gone.
bool FindNearestWall(const ResourceHandle& space, const AreaHandle& area, const Vec3& point, float radius,
                     const AreaFilter& filter, NearestWallResult* result);
/// The same in the default space.
bool FindNearestWallInCurrentSpace(const AreaHandle& area, const Vec3& point, float radius, const AreaFilter& filter,
                                   NearestWallResult* result);

}  // namespace bfx
