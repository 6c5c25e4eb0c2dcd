#pragma once
// Before two tiles are stitched, each border edge takes the vertices of the border edges
// facing it across the seam, so that edges can then be paired one to one. A split point
// remembers which end of a facing edge it came from: the start (which faces this edge's
// end), the end, or both when two facing edges meet there.
//
//   bfx::InsertBorderVertices(area, facingEdges, unit / 10, reach);   // area gains a piece

#include <cstdint>

#include "bfx/planner/stitching/SeamEdges.h"
#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

enum class SplitOrigin : uint8_t { kFacingEnd = 0, kFacingStart = 1, kBoth = 2 };

struct SplitPoint {
  Vec3 point;
  /// Distance from the edge's start along its direction.
  float position;
  /// Squared distance of the offered vertex from the edge's line.
  float distanceSq;
  SplitOrigin origin;
};

/// The split points the facing edges give the edge from `start` to `end`, sorted along it
/// and trimmed at both ends; points within `endTolerance` of an end or more than `reach`
/// off the edge are refused.
void CollectSplitPoints(const Vec3& start, const Vec3& end, const Array<SeamEdge>& facing, float endTolerance,
                        float reach, Array<SplitPoint>* out);
/// Splits every open border edge without neighbour of the area's records at the points the
/// facing edges give it, and rebuilds the area as pieces carrying the new vertices; an area
/// left without split points, or one whose record would pass the edge limit, is unchanged.
void InsertBorderVertices(Area* area, const Array<SeamEdge>& facing, float endTolerance, float reach);

}  // namespace bfx
