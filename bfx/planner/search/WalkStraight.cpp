/*
 * Follows a vertical cutting plane from area to area instead of searching. WalkStraight builds the
 * plane from the segment and the start area's normal, then asks NextArea for one neighbour at a
 * time until it meets the goal or finds no way on. The walk's stamp marks visited areas, so it
 * shares the search state in the area records and must be closed with EndSearch on every exit.
 * FindDirectPath turns a successful walk into a path.
 */
#include "bfx/planner/search/WalkStraight.h"

#include <cmath>

#include "bfx/planner/geometry/ClosestPoint.h"
#include "bfx/planner/geometry/PlannerPredicates.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/planner/search/AreaFilter.h"
#include "bfx/planner/search/AreaSearchState.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/SystemContext.h"

namespace bfx {
namespace {

// How near the plane a vertex must have come, and the goal to the last area, in unit
// lengths, for a walk that ran out of edges at the goal to count.
constexpr float kArrivalUnits = 0.00001f;
constexpr int32_t kDirectPathCapacity = 20;

struct StraightWalk {
  Vec3 start;
  Vec3 direction;
  Plane plane;
  AreaFilter filter;
  uint32_t stamp;
  // Smallest distance from the plane of any edge end tested in the whole walk. It starts at the
  // maximum so that a walk that tested no edge fails the arrival check.
  float nearestVertex = kMaxFloat;
};

// The next area across an edge the plane cuts from its non-negative side to its
// non-positive side, or null; on the first step the cut must lie ahead of the start.
Area* NextArea(StraightWalk& walk, Area& current, bool firstStep) {
  // A walk that already stands in an area the request may not use is let out over similar areas,
  // as in the area search.
  const bool ignoreFlags = !PassesFlagTest(current, walk.filter);
  const bool allowRestricted = IsRestrictedFor(current, walk.filter);
  const uint32_t count = current.EdgeCount();
  for (uint32_t i = 0; i < count; ++i) {
    Area* neighbour = current.Edges()[i].neighbour;
    // Skipping stamped areas stops the walk from turning back and guarantees that it ends, as each
    // area is entered at most once.
    if (neighbour == nullptr || HasSearchStamp(*neighbour, walk.stamp)) continue;
    if (!ignoreFlags && !PassesFlagTest(*neighbour, walk.filter)) continue;
    if (!allowRestricted && IsRestrictedFor(*neighbour, walk.filter)) continue;
    const Vec3& from = current.Edges()[i].vertex;
    const Vec3& to = current.Edges()[(i + 1) % count].vertex;
    const float sideFrom = Dot(walk.plane.normal, from) - walk.plane.w;
    const float sideTo = Dot(walk.plane.normal, to) - walk.plane.w;
    walk.nearestVertex = std::fmin(walk.nearestVertex, std::fmin(std::fabs(sideFrom), std::fabs(sideTo)));
    // Sides 2 and -1 pass; -1 and 2, the same line cut the other way, do not.
    if (!(sideFrom >= 0.0f && sideTo <= 0.0f)) continue;
    if (firstStep) {
      // After the sign test, equal sides can only both be 0, so there is no single crossing point
      // to compute.
      if (sideFrom == sideTo) continue;  // along the plane: no crossing
      const Vec3 crossing = SegmentPlanePoint(from, to, walk.plane);
      if (!(Dot(walk.direction, crossing - walk.start) > 0.0f)) continue;
    }
    return neighbour;
  }
  return nullptr;
}

bool WithinOf(const Area& area, const Vec3& point, float distance) {
  Vec3 nearest;
  ClosestPointOnArea(&nearest, area, point, nullptr);
  const Vec3 d = nearest - point;
  return Dot(d, d) <= distance * distance;
}

}  // namespace

bool WalkStraight(const Vec3& start, Area* startArea, const Vec3& goal, Area* goalArea, const AreaFilter& filter,
                  AreaList* out) {
  PlannerInstance& instance = *GetPlannerInstance();
  StraightWalk walk{start, goal - start, {}, filter, instance.NewSearchStamp()};
  if (out != nullptr) out->Push(startArea);
  // Returns before the plane is built, as start and goal may coincide and leave no direction; out
  // then holds this one area.
  if (startArea == goalArea) {
    instance.EndSearch();
    return true;
  }
  walk.plane.normal = Vec3Normalize(Cross(walk.direction, startArea->GetNormal()));
  // With this offset the start lies on the plane, and so does the goal, because the normal is
  // perpendicular to the direction.
  walk.plane.w = Dot(walk.plane.normal, start);
  Area* current = startArea;
  SetSearchStamp(*current, walk.stamp);
  bool reached = false;
  for (bool firstStep = true;; firstStep = false) {
    Area* next = NextArea(walk, *current, firstStep);
    if (next == nullptr) break;
    if (out != nullptr) out->Push(next);
    if (next == goalArea) {
      reached = true;
      break;
    }
    SetSearchStamp(*next, walk.stamp);
    current = next;
  }
  if (!reached) {
    const float arrival = kArrivalUnits * GetWorldScale();
    // Accepts a goal on a border, where the walk can stop beside the goal area: the plane must
    // have grazed a vertex and both areas must touch the goal point. The goal area is not appended
    // to out in this case.
    reached = arrival > walk.nearestVertex && WithinOf(*current, goal, arrival) && WithinOf(*goalArea, goal, arrival);
  }
  instance.EndSearch();
  return reached;
}

Path* FindDirectPath(const Vec3& start, Area* startArea, const Vec3& goal, Area* goalArea, const AreaFilter& filter) {
  AreaList crossed(kCategoryPaths);
  crossed.Grow(kDirectPathCapacity);
  if (!WalkStraight(start, startArea, goal, goalArea, filter, &crossed)) return nullptr;
  return new (kCategoryPaths) Path(crossed);
}

}  // namespace bfx
