#pragma once
// Polyline routes in world coordinates between two points: on a layer, from an area, or
// between two areas; and the choice of area path beneath them (a straight walk when asked
// and no costlier, the cross-graph when switched on, else the area search). Every request
// counts in the planner instance's polyline counter, whose value becomes the path's id.
//
//   bfx::ResourceHandle route;
//   bfx::FindPolylinePath(&route, space, start, end, 0, filter, bfx::PolylineOptions{});
//   if (bfx::PolylinePath::IsValid(route)) ... follow its entries ...

#include <cstdint>

#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

class AreaHandle;
class Path;
class PlannerLayer;
class ResourceHandle;
struct Area;
struct AreaFilter;
struct PolylineOptions;

/// A route on the layer from the nearest area to `start` to the nearest area to `end` that
/// the start's island reaches; `out` on a new path, empty without a route, and with no
/// target when the space is gone.
void FindPolylinePath(ResourceHandle* out, const ResourceHandle& space, const Vec3& start, const Vec3& end,
                      uint32_t layer, const AreaFilter& filter, const PolylineOptions& options);
/// The same from the handle's area; no target when the handle is dead.
void FindPolylinePath(ResourceHandle* out, const AreaHandle& startArea, const Vec3& start, const Vec3& end,
                      const AreaFilter& filter, const PolylineOptions& options);
/// The same between the two handles' areas; no target when either is dead, they lie in
/// different spaces, or the request cannot get from one to the other.
void FindPolylinePath(ResourceHandle* out, const AreaHandle& startArea, const Vec3& start, const AreaHandle& endArea,
                      const Vec3& end, const AreaFilter& filter, const PolylineOptions& options);
/// A new area path on the layer between the two points of the two areas (space
/// coordinates), or null.
Path* PlanAreaPath(PlannerLayer& layer, const Vec3& start, Area* startArea, const Vec3& end, Area* endArea,
                   const AreaFilter& filter, const PolylineOptions& options);

}  // namespace bfx
