#pragma once
// The point of an area nearest to a given point: inside the polygon, the point dropped onto
// the area's plane; outside it, the nearest point of its outline, with the edge it lies on.
//
//   bfx::Vec3 nearest;
//   int32_t edge;
//   bfx::ClosestPointOnArea(&nearest, *area, point, &edge);   // edge -1: inside

#include <cstdint>

#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

struct Area;

/// Writes the nearest point of `area` to `point`; `edge` (optional) gets the index of the
/// edge it lies on (a vertex reports the edge that starts there), or -1 when the point lies
/// over the polygon.
void ClosestPointOnArea(Vec3* out, const Area& area, const Vec3& point, int32_t* edge);

}  // namespace bfx
