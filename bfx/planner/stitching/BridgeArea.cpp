/*
 * Fills the gap between two seam edges with a four-sided area made at run time, so that searches
 * can pass from one side to the other. BuildBridge fills in the record, registers it with the
 * layer and the stitch list, and ties it to both seam areas. JoinSide then uses that list to
 * connect the bridge's free sides to bridges built earlier, which makes the order of these steps
 * matter. FreeBridge releases the record and what hangs on it.
 */
#include "bfx/planner/stitching/BridgeArea.h"

#include <algorithm>
#include <initializer_list>

#include "bfx/planner/layers/EdgeCosts.h"
#include "bfx/planner/layers/NavTile.h"
#include "bfx/planner/layers/PlannerLayer.h"
#include "bfx/planner/mesh/AreaPieces.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/runtime/geometry/Segments.h"
#include "bfx/runtime/handles/AreaHandle.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/memory/MemoryObject.h"

namespace bfx {
namespace {

constexpr uint32_t kRunTimeEdgeHighHalf = 0xFFFF0000u;
constexpr uint32_t kOpenBorderFlags = kEdgeKindOpenBorder << kEdgeKindShift;

/// Joins the bridge's side edge to another bridge's edge running back between the same two
/// vertices, when one is listed.
void JoinSide(PlannerLayer& layer, Area* bridge, int32_t side) {
  AreaEdge& edge = bridge->Edges()[side];
  const Vec3& from = edge.vertex;
  const Vec3& to = bridge->Edges()[(side + 1) % kBridgeEdgeCount].vertex;
  for (const StitchEntry& entry : layer.GetStitchList()) {
    Area* other = entry.bridge;
    if (other == bridge) continue;
    for (const int32_t otherSide : {kBridgeSideAfterA, kBridgeSideAfterB}) {
      AreaEdge& back = other->Edges()[otherSide];
      // Neighbours run their shared edge in opposite directions, so the ends are compared
      // crosswise. The match is exact, and a side that already has a neighbour is left alone.
      if (back.neighbour != nullptr || !(back.vertex == to) ||
          !(other->Edges()[(otherSide + 1) % kBridgeEdgeCount].vertex == from)) {
        continue;
      }
      edge.neighbour = other;
      back.neighbour = bridge;
      return;
    }
  }
}

}  // namespace

Area* BuildBridge(PlannerLayer& layer, NavTile& tile, const SeamEdge& a, const SeamEdge& b) {
  // The edges are counted into the same block as the area. The memory is raw and no constructor
  // runs, so a field added to Area must also be set below.
  const size_t bytes = sizeof(Area) + sizeof(AreaEdge) * kBridgeEdgeCount;
  auto* bridge = static_cast<Area*>(AllocFromSystem(bytes, kCategoryDynamicAreas));
  // Each seam edge is taken end first, so the bridge runs against both areas' own edges. Corners 0
  // to 1 retrace a, 2 to 3 retrace b, and the other two edges close the sides.
  const Vec3 corners[kBridgeEdgeCount] = {a.End(), a.Start(), b.End(), b.Start()};
  Area* areaA = a.record;
  Area* areaB = b.record;
  bridge->handleBlock = nullptr;
  bridge->pieces = nullptr;
  bridge->halfLinks = nullptr;
  bridge->searchParent = nullptr;
  bridge->centre = PolygonCentroid(corners, kBridgeEdgeCount);
  bridge->radius = PointSetRadius(corners, kBridgeEdgeCount, bridge->centre);
  bridge->searchCost = kUnsetSearchCost;
  // Flags and layer come from a alone, while the cost factor below is the smaller of the two
  // areas' factors: 2 and 5 give 2.
  bridge->areaFlags = areaA->areaFlags;
  bridge->shape = kBridgeEdgeCount | (kNoIsland << kAreaIslandShift) | (areaA->shape & kAreaLayerMask) | kAreaIsBridge;
  const uint32_t costFactor = std::min(areaA->CostFactor(), areaB->CostFactor());
  const auto planeVertex = static_cast<uint32_t>(FarthestFromLine(corners, kBridgeEdgeCount));
  bridge->costWord = (kPlainCostFactor << kAreaRaisedCostShift) | (costFactor << kAreaCostFactorShift) |
                     ((planeVertex & kAreaPlaneVertexMask) << kAreaPlaneVertexShift);
  // Assigning the whole word leaves the stamp bits at 0 beside the tile index.
  bridge->searchWord = static_cast<uint32_t>(tile.tileIndex) << kAreaTileShift;
  for (uint32_t i = 0; i < kBridgeEdgeCount; ++i) {
    bridge->Edges()[i] = AreaEdge{nullptr, corners[i], kRunTimeEdgeHighHalf, 0};
  }

  layer.AddExtraArea(&tile, bridge);
  // The entry records the tiles of both joined areas, which may differ from the tile that holds
  // the bridge. Listing it now lets bridges built later find it in JoinSide.
  layer.GetStitchList().Push({bridge, layer.GetTile(static_cast<int32_t>(areaA->Tile())),
                              layer.GetTile(static_cast<int32_t>(areaB->Tile()))});
  // Links are set in both directions, seam edge to bridge and bridge back to area; with only one
  // of them the seam could be crossed one way only.
  a.Edge().neighbour = bridge;
  b.Edge().neighbour = bridge;
  bridge->Edges()[kBridgeEdgeToA].neighbour = areaA;
  bridge->Edges()[kBridgeEdgeToA].flags |= kOpenBorderFlags;
  bridge->Edges()[kBridgeEdgeToB].neighbour = areaB;
  bridge->Edges()[kBridgeEdgeToB].flags |= kOpenBorderFlags;
  // Needs the corners in place, since sides are matched by vertex. A side without a partner keeps
  // its null neighbour until a later bridge joins it.
  JoinSide(layer, bridge, kBridgeSideAfterA);
  JoinSide(layer, bridge, kBridgeSideAfterB);
  // With the cross-graph on, the edge words hold its nodes instead.
  if (GetPlannerInstance()->crossGraphSwitch == 0) RecomputeEdgeCosts(bridge);
  return bridge;
}

// The handle block and pieces are reached through the record, so its memory goes last. Neighbour
// pointers, the stitch list and the layer's extra areas are not touched here, so the caller must
// see that none of them still leads to the bridge.
void FreeBridge(Area* bridge) {
  if (bridge->handleBlock != nullptr) bridge->handleBlock->LoseArea();
  FreeAreaPieces(bridge->pieces);
  FreeToSystem(bridge);
}

}  // namespace bfx
