#pragma once
// Polygons against planes and convex plane sets: Sutherland-Hodgman clipping (inside is
// normal.x >= w), the overlap test of a polygon with a convex set, and the ordering of a
// convex polygon's points around its normal. Outputs go to caller-owned arrays of a stated
// capacity; the count written is returned.
//
//   bfx::Vec3 kept[bfx::kMaxClipPoints];
//   int32_t n = bfx::ClipPolygonToConvex(planes, planeCount, corners, 4, kept, bfx::kMaxClipPoints);
//   if (bfx::PolygonOverlapsConvex(planes, planeCount, corners, 4)) ...

#include <cstdint>

#include "bfx/runtime/geometry/Segments.h"
#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

/// Points a convex clip keeps at most: an area's 127 corners and one more per clipping plane
/// leave room to spare.
inline constexpr int32_t kMaxClipPoints = 256;

/// Clips the polygon to the plane's inside into `out`, walking the edges from the last point
/// to the first and on: a kept edge keeps its end, a leaving edge gives its crossing, an
/// entering one its crossing and its end. A convex polygon gives at most count + 1 points;
/// points beyond `capacity` are not written. Returns the points written.
int32_t ClipPolygonToPlane(const Vec3* points, int32_t count, const Plane& plane, Vec3* out, int32_t capacity);
/// Clips the polygon by each plane in turn into `out` (at most min(capacity,
/// kMaxClipPoints) points; `out` may be `points` itself), stopping as soon as nothing is
/// left. Returns the points written.
int32_t ClipPolygonToConvex(const Plane* planes, int32_t planeCount, const Vec3* points, int32_t count, Vec3* out,
                            int32_t capacity);
/// False when one plane has every point outside it; true when an edge survives clipping to
/// the set; otherwise true exactly when clipping the polygon to the set leaves something.
bool PolygonOverlapsConvex(const Plane* planes, int32_t planeCount, const Vec3* points, int32_t count);
/// Orders the points of a convex polygon around `normal` in place (clockwise seen from the
/// normal's tip): from each point k, the next is the point, of those after k, that has every
/// other of them on its right; of points in one direction from k the first is taken.
void OrderConvexPolygon(const Vec3& normal, Vec3* points, int32_t count);

}  // namespace bfx
