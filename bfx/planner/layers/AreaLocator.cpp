// The area locator: the areas of a layer nearest to a point, found over the tile box index
// best first and each tile's area tree depth first, the best-N list's worst kept distance
// shrinking the search as it fills.
#include "bfx/planner/geometry/ClosestPoint.h"
#include "bfx/planner/layers/IslandTable.h"
#include "bfx/planner/layers/NavTile.h"
#include "bfx/planner/layers/NearestAreaCollector.h"
#include "bfx/planner/layers/PlannerLayer.h"
#include "bfx/planner/mesh/AreaPieces.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/planner/search/AreaFilter.h"
#include "bfx/runtime/boxtree/AreaTreeLayout.h"
#include "bfx/runtime/boxtree/BoxTreeQueries.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/geometry/Transform.h"
#include "bfx/runtime/memory/MemoryCategory.h"

namespace bfx {
namespace {

// The candidates of one search: what a request may use, or what an island search reaches.
struct Locator {
  Vec3 point;
  const AreaFilter& filter;
  IslandSearch* islands;
  NearestAreaCollector& nearest;

  // The filter decides only when there is no island search. With one, the area's island id
  // decides, judged by the filter that search was built with, and IsPassable is not asked.
  bool Qualifies(const Area& area) const {
    return islands != nullptr ? islands->Reaches(IslandOf(area)) : IsPassable(area, filter);
  }

  // Cheapest check first: the area's sphere against the search radius, in squares to save a root.
  // With an area radius of 3 and a search radius of 2, a centre 6 away fails, as 25 < 36. Only
  // survivors pay for the qualification and the exact closest point, whose distance is what gets
  // offered.
  void Test(Area* area) {
    const float radius = nearest.Radius();
    const Vec3 toCentre = area->centre - point;
    const float reach = area->radius + radius;
    if (!(reach * reach >= Dot(toCentre, toCentre))) return;
    if (!Qualifies(*area)) return;
    Vec3 closest;
    ClosestPointOnArea(&closest, *area, point, nullptr);
    const float distance = Vec3Length(closest - point);
    if (distance <= radius) nearest.Offer(area, distance);
  }

  // The area, or each of its pieces when it is cut.
  void TestInUse(Area* area) {
    // A cut area is represented by its pieces alone, so the whole area is not offered beside them.
    // An empty piece record counts as uncut.
    AreaPieces* pieces = area->pieces;
    if (pieces == nullptr || pieces->count == 0) {
      Test(area);
      return;
    }
    AreaPiece* piece = FirstPiece(pieces);
    for (uint32_t i = 0; i < pieces->count; ++i, piece = NextPiece(piece)) Test(&piece->area);
  }

  // Depth-first walk that skips subtrees which cannot beat the worst kept distance. A node's bound
  // is the largest single-axis gap met on the way down, so it never exceeds the true distance and
  // cannot drop a nearer area.
  void WalkTree(const NavTile& tile) {
    if (tile.tree.root == nullptr) return;
    struct Pending {
      const uint8_t* node;
      float bound;
    };
    Pending stack[kAreaTreeStackEntries];
    int32_t top = 0;
    auto* chunk = reinterpret_cast<uint8_t*>(tile.chunk);
    // The splits are in the chunk's own frame, so they need the moved point, while Test keeps
    // using the point in space coordinates. The gaps are compared with a radius in space units,
    // which relies on the placement keeping lengths.
    const Vec3 local = TransformPoint(point, tile.tree.inversePlacement);
    stack[top++] = {tile.tree.root, 0.0f};
    // Trees deeper than the stack holds are refused when their chunk loads, so pushes fit.
    while (top > 0) {
      const Pending at = stack[--top];
      // The radius may have shrunk since this entry was pushed, so its bound is checked again.
      if (!(at.bound < nearest.Radius())) continue;
      const uint32_t word = ReadAreaTreeWord(at.node);
      if (IsAreaTreeLeaf(word)) {
        TestInUse(reinterpret_cast<Area*>(chunk + AreaTreeLeafOffset(word)));
        continue;
      }
      const auto* split = reinterpret_cast<const AreaTreeSplitNode*>(at.node);
      const float c = ComponentOnAxis(local, static_cast<int>(AreaTreeSplitAxis(word)));
      // A gap is negative when the point lies on that child's side of its limit. With c = 5,
      // nearMax = 3 and farMin = 6, toNear is 2 and toFar is 1, so the far child is the closer
      // one; at a radius of 1.5 the near child is not pushed.
      const float toNear = c - split->nearMax;
      const float toFar = split->farMin - c;
      const Pending nearChild{at.node + sizeof(AreaTreeSplitNode), MaxFloat(at.bound, toNear)};
      const Pending farChild{at.node + AreaTreeFarOffset(word), MaxFloat(at.bound, toFar)};
      const bool nearFirst = !(toNear > toFar);
      const Pending& closer = nearFirst ? nearChild : farChild;
      const Pending& other = nearFirst ? farChild : nearChild;
      const float closerDistance = nearFirst ? toNear : toFar;
      const float otherDistance = nearFirst ? toFar : toNear;
      // The closer child goes on last so that it is popped first; what it finds can shrink the
      // radius before the other is looked at.
      if (nearest.Radius() > otherDistance) stack[top++] = other;
      if (nearest.Radius() > closerDistance) stack[top++] = closer;
    }
  }
};

}  // namespace

void PlannerLayer::LocateAreas(const Vec3& point, const AreaFilter& filter, IslandSearch* islands,
                               NearestAreaCollector& nearest) const {
  if (nearest.CollectsNothing() || tileCount_ == 0) return;
  Locator locator{point, filter, islands, nearest};
  for (BoxTreeNearestQuery tiles(tileIndex_, point, nearest.Radius()); !tiles.IsDone(); tiles.Next()) {
    const auto* tile = static_cast<const NavTile*>(tiles.GetItem());
    locator.WalkTree(*tile);
    // These areas are tested one by one, outside the tree walk.
    for (Area* area : tile->extraAreas) locator.TestInUse(area);
    // Passing the shrunken radius on lets the tile query drop tiles that can no longer contribute.
    tiles.LowerLimit(nearest.Radius());
  }
}

void PlannerLayer::FindClosestAreas(const Vec3& point, const AreaFilter& filter, float maxDistance, int32_t maxCount,
                                    AreaList* out) const {
  NearestAreaCollector nearest(maxDistance, maxCount);
  LocateAreas(point, filter, nullptr, nearest);
  nearest.CopyAreas(out);
}

Area* PlannerLayer::FindClosestArea(const Vec3& point, const AreaFilter& filter, float maxDistance) const {
  AreaList found(kCategoryPlanner);
  FindClosestAreas(point, filter, maxDistance, 1, &found);
  return found.Count() > 0 ? found[0] : nullptr;
}

// A reference without an island returns early and leaves `out` untouched. The reference's own
// island counts as reached from the start, without being tested against the filter.
void PlannerLayer::FindClosestAreasInIsland(const Vec3& point, const Area& reference, const AreaFilter& filter,
                                            float maxDistance, int32_t maxCount, AreaList* out) {
  if (IslandOf(reference) == IslandTable::kNoIsland) return;
  NearestAreaCollector nearest(maxDistance, maxCount);
  IslandSearch islands(islands_, IslandOf(reference), filter);
  LocateAreas(point, filter, &islands, nearest);
  nearest.CopyAreas(out);
}

// No distance limit applies, so null means that the reference has no island or that no area
// qualified.
Area* PlannerLayer::FindClosestAreaInIsland(const Vec3& point, const Area& reference, const AreaFilter& filter) {
  AreaList found(kCategoryPlanner);
  FindClosestAreasInIsland(point, reference, filter, kMaxFloat, 1, &found);
  return found.Count() > 0 ? found[0] : nullptr;
}

}  // namespace bfx
