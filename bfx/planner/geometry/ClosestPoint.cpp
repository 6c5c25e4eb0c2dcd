/*
 * Walks the area's outline once, testing the point against each edge's outer side, and settles on
 * an edge, a corner or the polygon's interior. The polygon must be convex and counter-clockwise
 * about its normal, with at least one vertex.
 */
#include "bfx/planner/geometry/ClosestPoint.h"

#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/runtime/geometry/Scalars.h"

namespace bfx {

void ClosestPointOnArea(Vec3* out, const Area& area, const Vec3& point, int32_t* edge) {
  const Vec3 normal = area.GetNormal();
  const uint32_t count = area.EdgeCount();
  const AreaEdge* edges = area.Edges();
  float best = kMaxFloat;
  int32_t bestEdge = -1;
  Vec3 result = point;
  bool inside = true;
  Vec3 previous = edges[count - 1].vertex;
  for (uint32_t i = 0; i < count; ++i) {
    const Vec3 current = edges[i].vertex;
    const Vec3 along = current - previous;
    const auto previousEdge = static_cast<int32_t>((i + count - 1) % count);
    // The cross product points out of the polygon: for an edge (0,0,0) to (4,0,0) with normal +z
    // it is (0,-4,0), so point (1,-2,0) gives 8 and lies outside. A point exactly on the outline
    // gives 0 and counts as inside.
    if (Dot(Cross(along, normal), point - previous) > 0.0f) {
      inside = false;
      if (Dot(along, point - previous) < 0.0f) {
        const Vec3 d = point - previous;
        if (Dot(d, d) < best) {
          best = Dot(d, d);
          result = previous;
          bestEdge = previousEdge;
        }
      } else if (Dot(along, point - current) <= 0.0f) {
        // When the foot of the perpendicular falls within an edge the point is outside of, no
        // other part of a convex outline is nearer, so the search can end here.
        const Vec3 direction = Vec3Normalize(along);
        *out = previous + direction * Dot(direction, point - previous);
        if (edge != nullptr) *edge = previousEdge;
        return;
      } else {
        const Vec3 d = point - current;
        if (Dot(d, d) < best) {
          best = Dot(d, d);
          result = current;
          bestEdge = static_cast<int32_t>(i);
        }
      }
    }
    previous = current;
  }
  if (inside) {
    result = point - normal * Dot(normal, point - edges[count - 1].vertex);
    bestEdge = -1;
  }
  *out = result;
  if (edge != nullptr) *edge = bestEdge;
}

}  // namespace bfx
