#pragma once
// The open border edges that stitching works on: an edge of an area record in use (a whole
// area or a piece), named by the record and the edge's index.
//
//   bfx::Array<bfx::SeamEdge> edges(bfx::kCategoryPlanner);
//   bfx::AppendOpenBorderEdges(area, bfx::SeamEdgeChoice::kWithoutNeighbour, &edges);

#include <cstdint>

#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/geometry/Box.h"
#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

struct SeamEdge {
  Area* record;
  int32_t index;

  AreaEdge& Edge() const { return record->Edges()[index]; }
  const Vec3& Start() const { return record->Edges()[index].vertex; }
  const Vec3& End() const { return record->Edges()[(static_cast<uint32_t>(index) + 1) % record->EdgeCount()].vertex; }
  Box Bounds() const;
};

enum class SeamEdgeChoice : uint8_t { kAll, kWithoutNeighbour };

/// Whether the edge lies on its chunk's border and may be joined to another tile.
inline bool IsOpenBorderEdge(const AreaEdge& edge) {
  return ((edge.flags & kEdgeKindMask) >> kEdgeKindShift) == kEdgeKindOpenBorder;
}

/// Appends the open border edges of the area's records in use (its pieces when it is cut).
void AppendOpenBorderEdges(Area* area, SeamEdgeChoice choice, Array<SeamEdge>* out);
/// The same for every listed area.
void AppendOpenBorderEdges(const Array<Area*>& areas, SeamEdgeChoice choice, Array<SeamEdge>* out);

}  // namespace bfx
