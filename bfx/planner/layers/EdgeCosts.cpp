/*
 * Refreshes the stored costs around one area from centre distance, world scale and both cost
 * factors, copying each result to the twin edge so that both directions hold the same value.
 */
#include "bfx/planner/layers/EdgeCosts.h"

#include "bfx/planner/geometry/AreaEdges.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/runtime/system/SystemContext.h"

namespace bfx {

void RecomputeEdgeCosts(Area* area) {
  for (uint32_t i = 0; i < area->EdgeCount(); ++i) {
    AreaEdge& edge = area->Edges()[i];
    Area* other = edge.neighbour;
    if (other == nullptr) continue;
    edge.cost = EdgeCost(Vec3Length(other->centre - area->centre), GetWorldScale(), area->CostFactor(), other->CostFactor());
    const AreaEdgeRef back = TwinEdge({area, static_cast<int32_t>(i)});
    if (!back.IsNone()) other->Edges()[back.index].cost = edge.cost;
  }
}

}  // namespace bfx
