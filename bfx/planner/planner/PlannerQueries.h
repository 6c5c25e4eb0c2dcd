#pragma once
// The planner's questions about places, in world coordinates: the areas near a point on a
// layer, the nearest one at any distance, and whether a spot has room around it. Each call
// takes the middleware lock and answers "nothing" for a gone space, a layer index of 32 or
// more or a layer without tiles.
//
//   bfx::AreaHandle found[8];
//   const int32_t n = bfx::FindAreasInRadius(space, point, 0, filter, 300.0f, 8, found);
//   if (bfx::TestClearance(space, point, 60.0f, 0, filter, nullptr)) ...

#include <cstdint>

#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

class AreaHandle;
class ResourceHandle;
struct AreaFilter;

struct ClearanceResult {
  uint8_t clear;
  /// The query point moved onto its nearest area (world coordinates).
  Vec3 snapped;
  /// The nearest wall point found, else the query point (world coordinates).
  Vec3 wall;
};

/// Writes handles to at most `maxCount` areas of the layer within `radius` of the point
/// into `out` (the locator's order, each entry assigned); the number written.
int32_t FindAreasInRadius(const ResourceHandle& space, const Vec3& point, uint32_t layer, const AreaFilter& filter,
                          float radius, int32_t maxCount, AreaHandle* out);
/// `out` names the nearest area of the layer the request may use, at any distance; a null
/// handle when there is none.
void FindClosestArea(AreaHandle* out, const ResourceHandle& space, const Vec3& point, uint32_t layer,
                     const AreaFilter& filter);
/// True when no wall lies within `radius` of the point's spot on its nearest area of the
/// layer; false as well when there is no such area. `result` (optional) says where.
bool TestClearance(const ResourceHandle& space, const Vec3& point, float radius, uint32_t layer,
                   const AreaFilter& filter, ClearanceResult* result);

}  // namespace bfx
