/*
 * Resolves edges by index and by neighbour over an area's edge array, edge i running from vertex i
 * to the next and the last edge closing the loop.
 */
#include "bfx/planner/geometry/AreaEdges.h"

#include "bfx/planner/mesh/MeshLayout.h"

namespace bfx {

Vec3 AreaEdgeRef::Vector() const { return EndVertex() - area->Edges()[index].vertex; }

Vec3 AreaEdgeRef::EndVertex() const {
  return area->Edges()[(static_cast<uint32_t>(index) + 1) % area->EdgeCount()].vertex;
}

AreaEdgeRef FindEdgeTo(Area* area, const Area* to) {
  for (uint32_t i = 0; i < area->EdgeCount(); ++i) {
    if (area->Edges()[i].neighbour.Get() == to) return {area, static_cast<int32_t>(i)};
  }
  return {};
}

AreaEdgeRef TwinEdge(const AreaEdgeRef& edge) {
  if (edge.IsNone()) return {};
  Area* neighbour = edge.area->Edges()[edge.index].neighbour;
  // An edge without a neighbour stops here, since FindEdgeTo would go on to read a null area.
  if (neighbour == nullptr) return {};
  return FindEdgeTo(neighbour, edge.area);
}

}  // namespace bfx
