#include "bfx/planner/search/AreaPathSearch.h"

#include "bfx/planner/layers/EdgeCosts.h"
#include "bfx/planner/links/HalfLink.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/planner/search/AreaFilter.h"
#include "bfx/planner/search/AreaOpenList.h"
#include "bfx/planner/search/AreaSearchState.h"
#include "bfx/planner/search/TraversalCost.h"
#include "bfx/runtime/memory/MemoryCategory.h"

namespace bfx {
namespace {

/// The longest route the parent chain is followed for.
constexpr int32_t kLongestRoute = 10000;

struct AreaSearch {
  Area* goal;
  Vec3 goalPoint;
  uint32_t stamp;
  bool useStored;
  AreaFilter filter;
  SearchFilter working;
  uint32_t limit;
  AreaOpenList open;
};

// Offers `to`, reached from `from` at cost g plus the step, to the search.
void Relax(AreaSearch& search, Area& from, uint32_t g, Area& to, const AreaEdge* edge, const LinkBase* link) {
  const uint32_t c = SaturatingAdd(g, TraversalCost(edge, from, to, search.working, link, link == nullptr && search.useStored));
  if (c > search.limit) return;
  const uint32_t priority = SaturatingAdd(c, Heuristic(to, search.goalPoint, search.working.scale));
  if (!HasSearchStamp(to, search.stamp)) {
    to.searchCost = c;
    to.searchParent = &from;
    search.open.Push(&to, priority);
    SetSearchStamp(to, search.stamp);
  } else if (c < to.searchCost) {
    to.searchCost = c;
    to.searchParent = &from;
    search.open.Change(&to, priority);
  }
}

void Expand(AreaSearch& search, Area& area) {
  // An area the request may not be in lets it out over other such areas, and an area whose
  // flags it may not use lets it out whatever the flags.
  const bool allowRestricted = IsRestrictedFor(area, search.filter);
  const bool ignoreFlags = !PassesFlagTest(area, search.filter);
  const auto mayEnter = [&](const Area& to) {
    return (ignoreFlags || PassesFlagTest(to, search.filter)) && (allowRestricted || !IsRestrictedFor(to, search.filter));
  };
  const uint32_t g = area.searchCost;
  for (uint32_t i = 0; i < area.EdgeCount(); ++i) {
    const AreaEdge& edge = area.Edges()[i];
    Area* to = edge.neighbour;
    if (to != nullptr && mayEnter(*to)) Relax(search, area, g, *to, &edge, nullptr);
  }
  for (const HalfLink* half = area.halfLinks; half != nullptr; half = half->next) {
    if (!half->IsUsable() || half->twin == nullptr || (half->Kinds() & search.filter.linkKinds) == 0) continue;
    Area* to = half->twin->area;
    if (mayEnter(*to)) Relax(search, area, g, *to, nullptr, half->link);
  }
}

// The route from the start to the goal over the parents, start first; empty when the chain
// breaks or runs longer than the longest route.
void Rebuild(const AreaSearch& search, Area* start, AreaList* route) {
  Area* at = search.goal;
  route->Push(at);
  bool reached = false;
  for (int32_t step = 0; step < kLongestRoute; ++step) {
    if (at == start) {
      reached = true;
      break;
    }
    at = at->searchParent;
    if (at == nullptr || !HasSearchStamp(*at, search.stamp)) break;
    route->Push(at);
  }
  if (!reached) {
    route->Clear();
    return;
  }
  for (int32_t i = 0, j = route->Count() - 1; i < j; ++i, --j) {
    Area* kept = (*route)[i];
    (*route)[i] = (*route)[j];
    (*route)[j] = kept;
  }
}

}  // namespace

Path* FindAreaPath(const Vec3& start, Area* startArea, const Vec3& goal, Area* goalArea, const AreaFilter& filter,
                   bool useStoredCosts) {
  if (startArea == nullptr || goalArea == nullptr) return nullptr;
  PlannerInstance& instance = *GetPlannerInstance();
  AreaSearch search{goalArea, goal, instance.NewSearchStamp(), useStoredCosts, filter, MakeSearchFilter(filter),
                    0, AreaOpenList{}};
  search.limit = CostLimit(filter, search.working.scale);

  // The first and last steps run from and to the true points.
  const Vec3 startCentre = startArea->centre;
  const Vec3 goalCentre = goalArea->centre;
  startArea->centre = start;
  goalArea->centre = goal;
  if (useStoredCosts) {
    RecomputeEdgeCosts(startArea);
    RecomputeEdgeCosts(goalArea);
  }

  startArea->searchCost = 0;
  startArea->searchParent = nullptr;
  SetSearchStamp(*startArea, search.stamp);
  search.open.Push(startArea, 0);
  while (!search.open.IsEmpty()) {
    Area* best = search.open.Pop();
    if (best == goalArea) break;
    Expand(search, *best);
  }
  AreaList route(kCategoryPaths);
  if (HasSearchStamp(*goalArea, search.stamp)) Rebuild(search, startArea, &route);

  goalArea->centre = goalCentre;
  startArea->centre = startCentre;
  if (useStoredCosts) {
    RecomputeEdgeCosts(startArea);
    RecomputeEdgeCosts(goalArea);
  }
  instance.EndSearch();
  return route.Count() > 0 ? new (kCategoryPaths) Path(route) : nullptr;
}

}  // namespace bfx
