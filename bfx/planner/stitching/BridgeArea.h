#pragma once
// The four-sided area that fills the gap between two facing border edges of neighbouring
// tiles. It belongs to the new tile's extra areas and to the layer's stitch list, and its
// edges 0 and 2 face the two areas it joins.
//
//   bfx::Area* bridge = bfx::BuildBridge(*layer, *newTile, {a, i}, {b, j});
//   ... bfx::FreeBridge(bridge);   // when a tile it joins goes

#include <cstdint>

#include "bfx/planner/stitching/SeamEdges.h"

namespace bfx {

class NavTile;
class PlannerLayer;
struct Area;

inline constexpr uint32_t kBridgeEdgeCount = 4;
/// The bridge's edges that face the areas it joins, and its two sides.
inline constexpr int32_t kBridgeEdgeToA = 0;
inline constexpr int32_t kBridgeSideAfterA = 1;
inline constexpr int32_t kBridgeEdgeToB = 2;
inline constexpr int32_t kBridgeSideAfterB = 3;

/// Joins edge `a` (of an area of `tile`, the tile being added, or of its neighbour) and
/// edge `b` by a bridge kept in the tile's extra areas and the layer's stitch list; the
/// two edges and any bridge beside it along the seam face it.
Area* BuildBridge(PlannerLayer& layer, NavTile& tile, const SeamEdge& a, const SeamEdge& b);
/// Frees a bridge record, its pieces and its handle's hold on it; nothing may face it.
void FreeBridge(Area* bridge);

}  // namespace bfx
