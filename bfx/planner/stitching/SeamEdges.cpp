/*
 * Gathers open border edges as pairs of record and index; since vertices are read through the
 * record, a pair holds only while that record keeps its place and edge order.
 */
#include "bfx/planner/stitching/SeamEdges.h"

#include "bfx/planner/mesh/AreaRecords.h"

namespace bfx {

// An edge may run either way along each axis, so the corners are sorted per component.
Box SeamEdge::Bounds() const { return {Vec3Min(Start(), End()), Vec3Max(Start(), End())}; }

void AppendOpenBorderEdges(Area* area, SeamEdgeChoice choice, Array<SeamEdge>* out) {
  ForEachInUse(area, [&](Area* record) {
    for (uint32_t i = 0; i < record->EdgeCount(); ++i) {
      const AreaEdge& edge = record->Edges()[i];
      if (!IsOpenBorderEdge(edge)) continue;
      if (choice == SeamEdgeChoice::kWithoutNeighbour && edge.neighbour != nullptr) continue;
      out->Push({record, static_cast<int32_t>(i)});
    }
  });
}

void AppendOpenBorderEdges(const Array<Area*>& areas, SeamEdgeChoice choice, Array<SeamEdge>* out) {
  for (Area* area : areas) AppendOpenBorderEdges(area, choice, out);
}

}  // namespace bfx
