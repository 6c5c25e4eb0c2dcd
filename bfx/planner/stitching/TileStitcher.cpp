/*
 * Joins a new tile to its surroundings in a fixed order. Border areas near the seam are picked on
 * both sides, and obstacles crossing their open border edges are lifted. Links and islands are
 * then released, vertices exchanged, bridges built and unused splits folded back, before islands
 * are flooded and links attached again. Obstacles return last, and the one list of lifted
 * obstacles serves both the seam and the tile, so that none is lifted or cut in twice.
 */
#include "bfx/planner/stitching/TileStitcher.h"

#include <cstdint>

#include "bfx/planner/geometry/SideTests.h"
#include "bfx/planner/layers/NavTile.h"
#include "bfx/planner/layers/PlannerLayer.h"
#include "bfx/planner/links/PlannerLinks.h"
#include "bfx/planner/mesh/AreaBlock.h"
#include "bfx/planner/mesh/AreaRecords.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/planner/obstacles/ObstacleImpl.h"
#include "bfx/planner/planner/Planner.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/planner/stitching/EdgeStitching.h"
#include "bfx/planner/stitching/FoldBack.h"
#include "bfx/planner/stitching/SeamEdges.h"
#include "bfx/planner/stitching/VertexInsertion.h"
#include "bfx/runtime/boxtree/BoxTree.h"
#include "bfx/runtime/boxtree/BoxTreeQueries.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/geometry/Segments.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/SystemContext.h"

namespace bfx {
namespace {

constexpr float kReachUnits = 2.0f;
constexpr float kReachChunkWordScale = 5.0f;
/// Vertices nearer than this share of a unit length to an edge's end do not split it.
constexpr float kEndToleranceShare = 0.1f;

bool IsBorderArea(const Area& area) { return (area.costWord & kAreaBorder) != 0; }

/// Whether the area's bounding sphere reaches the box.
bool SphereReaches(const Area& area, const Box& box) {
  // This is a coarse test: the sphere can reach the box where the area itself does not, and the
  // later tests on single edges decide.
  return PointBoxDistanceSq(box, area.centre) <= area.radius * area.radius;
}

/// The tile's areas, stored then extra, whole (not their pieces).
template <typename Use>
void ForEachAreaOf(NavTile& tile, const Use& use) {
  for (Area* area = FirstArea(tile.chunk); area != AreaBlockEnd(tile.chunk); area = NextArea(area)) use(area);
  for (Area* area : tile.extraAreas) use(area);
}

/// Whether the obstacle grown by the clearance meets the segment.
bool ObstacleCrosses(const ObstacleImpl& obstacle, float clearance, const SeamEdge& edge) {
  Plane planes[kBoxPlaneCount * 2];
  int32_t count = 0;
  obstacle.GetPlanes(planes, &count);
  // Lowering w moves each plane outward, so the segment is clipped against the grown obstacle.
  for (int32_t k = 0; k < count; ++k) planes[k].w -= clearance;
  // The clip takes both ends by pointer, so it gets copies and not the area's own vertices.
  Vec3 p0 = edge.Start();
  Vec3 p1 = edge.End();
  return ClipSegmentToConvex(planes, count, &p0, &p1);
}

bool Listed(const Array<ObstacleImpl*>& list, const ObstacleImpl* obstacle) {
  for (const ObstacleImpl* known : list) {
    if (known == obstacle) return true;
  }
  return false;
}

// This tells where the obstacle is cut in now, while `params.m_layers` tells where it belongs; an
// obstacle may belong to a layer without being in it yet.
bool IsInLayer(const ObstacleImpl& obstacle, uint32_t layerBit) { return (obstacle.insertedLayers & layerBit) != 0; }

/// The registry's obstacles that a cut into this layer concerns, those crossing a seam edge
/// among them lifted off the layer (the tile left out) and appended to `lifted`.
void LiftSeamObstacles(Planner& planner, PlannerLayer& layer, NavTile& tile, const Array<SeamEdge>& seam,
                       Array<ObstacleImpl*>* lifted) {
  const auto index = static_cast<uint32_t>(layer.GetIndex());
  // One bit stands for each layer, so index 3 gives 8; the index must stay below 32.
  const uint32_t layerBit = 1u << index;
  const float clearance = layer.GetParameters()[0];
  Array<BoxTreeItem> items(kCategoryPlanner);
  // The tree items point into `seam`, which must not grow or move while the tree is in use.
  for (int32_t k = 0; k < seam.Count(); ++k) items.Push({seam[k].Bounds(), const_cast<SeamEdge*>(&seam[k]), nullptr});
  BoxTree edges;
  edges.Build(items.begin(), items.Count());
  for (ObstacleImpl* obstacle = planner.GetObstacles().GetNewest(); obstacle != nullptr; obstacle = obstacle->next) {
    if ((obstacle->params.m_layers & layerBit) == 0 || !IsInLayer(*obstacle, layerBit)) continue;
    Box bounds;
    obstacle->GetBounds(&bounds);
    const Box grown = GrowBox(bounds, clearance);
    bool crosses = false;
    // The sphere round the grown box finds candidates cheaply; the box test and then the clip
    // against the planes narrow them down. One crossing edge is enough to end the search.
    for (BoxTreeSphereQuery query(edges, (grown.min + grown.max) * 0.5f, BoxHalfDiagonal(grown));
         !query.IsDone() && !crosses; query.Next()) {
      const SeamEdge& edge = *static_cast<const SeamEdge*>(query.GetItem());
      crosses = !BoxesDisjoint(edge.Bounds(), grown) && ObstacleCrosses(*obstacle, clearance, edge);
    }
    // Only an obstacle whose lifting returned 0 is listed, because everything on the list is cut
    // in again at the end.
    if (crosses && planner.CutObstacleIntoLayer(obstacle, index, true, &tile) == 0) lifted->Push(obstacle);
  }
}

/// Vertex insertion, bridges and fold-back over the two sides of the seam, with the links
/// on them detached and their islands given again.
void JoinSides(Planner& planner, PlannerLayer& layer, NavTile& tile, const Array<Area*>& newSide,
               const Array<Area*>& otherSide, float reach) {
  const uint32_t layerBit = 1u << static_cast<uint32_t>(layer.GetIndex());
  Array<Area*> seamAreas(kCategoryPlanner);
  for (Area* area : newSide) seamAreas.Push(area);
  for (Area* area : otherSide) seamAreas.Push(area);
  Array<LinkBase*> links(kCategoryPlanner);
  // Links are collected and detached, and islands released, while the records are still the ones
  // they refer to; the steps below rebuild those records.
  CollectLinksOnAreas(planner, layer, seamAreas, &links);
  DetachLinks(planner, links, layerBit);
  layer.GetIslands().ReleaseAreaList(seamAreas);

  const float endTolerance = GetWorldScale() * kEndToleranceShare;
  Array<SeamEdge> facing(kCategoryPlanner);
  AppendOpenBorderEdges(otherSide, SeamEdgeChoice::kAll, &facing);
  for (Area* area : newSide) InsertBorderVertices(area, facing, endTolerance, reach);
  // The new side's edges are gathered only after its own insertion, so the other side is offered
  // the vertices just added as well.
  facing.Clear();
  AppendOpenBorderEdges(newSide, SeamEdgeChoice::kAll, &facing);
  for (Area* area : otherSide) InsertBorderVertices(area, facing, endTolerance, reach);

  Array<SeamEdge> h(kCategoryPlanner);
  Array<SeamEdge> i(kCategoryPlanner);
  // Both lists are taken after the two insertions, since a rebuilt area has new records and
  // earlier pairs may name old ones. Edges that already have a neighbour offered their vertices
  // above but are left out of the pairing.
  AppendOpenBorderEdges(newSide, SeamEdgeChoice::kWithoutNeighbour, &h);
  AppendOpenBorderEdges(otherSide, SeamEdgeChoice::kWithoutNeighbour, &i);
  // New bridges are appended to the extra areas, so the count before stitching marks the first of
  // them.
  const int32_t firstBridge = tile.extraAreas.Count();
  StitchSeamEdges(layer, tile, h, i, reach);
  // Folding has to follow the bridging, because a border edge still without neighbour is what
  // shows a split to be unused.
  for (Area* area : seamAreas) FoldBackArea(area);

  // The bridges join the list before the flood so that they get islands too and connect the two
  // sides.
  for (int32_t k = firstBridge; k < tile.extraAreas.Count(); ++k) seamAreas.Push(tile.extraAreas[k]);
  layer.GetIslands().FloodAreaList(seamAreas);
  AttachLinks(planner, links, layerBit);
}

}  // namespace

float StitchReach(const NavTile& tile) {
  // With a world scale of 1, a chunk word of 0.3 gives 1.5 and the reach stays 2, while a word of
  // 0.6 raises it to 3.
  return MaxFloat(kReachUnits * GetWorldScale(), kReachChunkWordScale * tile.chunk->unreadFloat20);
}

void StitchTile(PlannerLayer& layer, NavTile& tile) {
  Planner* planner = GetPlanner(layer.GetSpace());
  if (planner == nullptr) return;
  const float reach = StitchReach(tile);
  Array<NavTile*> neighbours(kCategoryPlanner);
  // The tile is already in the layer's index, so the result can hold the tile itself, and both
  // loops below pass over it.
  layer.TilesInBox(GrowBox(tile.box, reach), &neighbours);

  Array<Area*> newSide(kCategoryPlanner);
  Array<Area*> otherSide(kCategoryPlanner);
  const Box tileReach = GrowBox(tile.box, reach);
  ForEachAreaOf(tile, [&](Area* area) {
    if (!IsBorderArea(*area)) return;
    bool reaches = false;
    for (NavTile* other : neighbours) {
      reaches = reaches || (other != &tile && SphereReaches(*area, GrowBox(other->box, reach)));
    }
    if (reaches) newSide.Push(area);
  });
  for (NavTile* other : neighbours) {
    if (other == &tile) continue;
    ForEachAreaOf(*other, [&](Area* area) {
      if (IsBorderArea(*area) && SphereReaches(*area, tileReach)) otherSide.Push(area);
    });
  }

  Array<SeamEdge> seam(kCategoryPlanner);
  AppendOpenBorderEdges(newSide, SeamEdgeChoice::kAll, &seam);
  AppendOpenBorderEdges(otherSide, SeamEdgeChoice::kAll, &seam);
  Array<ObstacleImpl*> lifted(kCategoryPlanner);
  // Without open border edges there is nothing to join, but the obstacles over the tile are still
  // handled below.
  if (seam.Count() > 0) {
    LiftSeamObstacles(*planner, layer, tile, seam, &lifted);
    if (newSide.Count() > 0 && otherSide.Count() > 0) JoinSides(*planner, layer, tile, newSide, otherSide, reach);
  }

  // Obstacles over the new tile are cut in again with it, those lifted off the seam too.
  const auto index = static_cast<uint32_t>(layer.GetIndex());
  const uint32_t layerBit = 1u << index;
  const float clearance = layer.GetParameters()[0];
  for (ObstacleImpl* obstacle = planner->GetObstacles().GetNewest(); obstacle != nullptr; obstacle = obstacle->next) {
    // An obstacle already lifted off the seam is waiting to be cut in, and lifting it again would
    // list it twice.
    if ((obstacle->params.m_layers & layerBit) == 0 || Listed(lifted, obstacle)) continue;
    Box bounds;
    obstacle->GetBounds(&bounds);
    const Box grown = GrowBox(bounds, clearance);
    if (BoxesDisjoint(grown, tile.box)) continue;
    bool over = false;
    // Overlapping the tile's box is not enough: the grown obstacle has to meet the bounds of at
    // least one area.
    ForEachAreaOf(tile, [&](Area* area) { over = over || !BoxesDisjoint(BoundsOfArea(*area), grown); });
    if (!over) continue;
    // An obstacle not yet in the layer needs no lifting and goes straight onto the list. One that
    // is in it must come off first, and if that fails it stays as it is.
    if (IsInLayer(*obstacle, layerBit) && planner->CutObstacleIntoLayer(obstacle, index, true, &tile) != 0) continue;
    lifted.Push(obstacle);
  }
  // Cutting in starts only when all lifting is done, and this time no tile is left out, so the new
  // one is cut as well.
  for (ObstacleImpl* obstacle : lifted) planner->CutObstacleIntoLayer(obstacle, index, false, nullptr);
}

}  // namespace bfx
