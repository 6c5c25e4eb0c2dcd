// Whether an NPC can get somewhere: routes asked of the planner and held against a path
// filter (walk and link counts, a length, a danger sphere), and clear standing points.

#include <climits>
#include <cmath>
#include <utility>

#include "engine/collision/geometry/VectorOps.h"
#include "engine/instance/Instance.h"
#include "engine/navigation/AIMiddleware.h"
#include "engine/navigation/NavigationQueries.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/locomotion/NpcWallPush.h"

namespace {

/// The shortcuts' limits: walks, and how much longer than the straight line a route may be.
constexpr int32_t kShortcutWalks = 10;
// A straight line of 1000 allows a route of up to 1050.
constexpr float kShortcutLengthFactor = 1.05f;

}  // namespace

// Limits are inclusive: with maxWalkEntries 10 the tenth walk passes and the eleventh fails. The
// danger test needs both a position and a positive radius. It looks at walks only, so a link
// through the sphere doesn't fail the route.
bool PassesPathFilter(const zyn::NavRoute& route, const NpcPathFilter& filter) {
  int32_t walks = 0;
  int32_t links = 0;
  const bool danger = filter.dangerPosition != nullptr && filter.dangerRadius > 0.0f;
  for (const zyn::NavRouteEntry& entry : route.entries) {
    if (entry.kind == zyn::NavRouteEntry::kLink) {
      if (++links > filter.maxLinkEntries) return false;
      continue;
    }
    if (++walks > filter.maxWalkEntries) return false;
    if (danger && zyn::PointSegmentDistanceSquared(*filter.dangerPosition, entry.start, entry.end) <
                      filter.dangerRadius * filter.dangerRadius)
      return false;
  }
  // A maxLength of 0 or less means no limit.
  return !(filter.maxLength > 0.0f && route.length > filter.maxLength);
}

// Picks the route query by which areas are known, then holds the route against the filter. The
// filter is taken by value, so the length set here doesn't reach the caller.
bool NpcComponent::PathProbe(const bfx::AreaHandle& fromArea, const zyn::Vector3& from, const bfx::AreaHandle& toArea,
                             const zyn::Vector3& to, NpcPathFilter filter, zyn::NavRoute* outPath,
                             float lengthFactor) {
  zyn::NavigationQueries& nav = zyn::GetNavigationQueries();
  const bfx::AreaFilter areaFilter = QueryFilter();
  // A positive factor replaces the filter's own maxLength. If from and to coincide the product is
  // 0, which PassesPathFilter reads as no limit.
  if (lengthFactor > 0.0f) filter.maxLength = lengthFactor * zyn::vec::Sub(to, from).Length();
  zyn::NavRoute route;
  bool found = false;
  if (fromArea.IsValid() && toArea.IsValid()) {
    found = nav.FindRoute(&route, fromArea, nav.ClosestPoint(fromArea, from), toArea, nav.ClosestPoint(toArea, to),
                          areaFilter);
  } else if (fromArea.IsValid()) {
    // With no goal area, the mover supplies a navigable point near the goal; without a mover the
    // goal is used as given.
    const zyn::Vector3 goal = locomotion.mover != nullptr ? locomotion.mover->NearestNavigablePoint(to) : to;
    found = nav.FindRouteFromArea(&route, fromArea, nav.ClosestPoint(fromArea, from), goal, areaFilter);
  } else {
    zyn::Vector3 start = {};
    zyn::Vector3 goal = {};
    // Used whenever the start has no area, even if the goal has one. The results can be ignored
    // because ProjectPoint writes its output even when it returns false.
    ProjectPoint(from, &start);
    ProjectPoint(to, &goal);
    found = nav.FindRouteOnLayer(&route, start, goal, QueryLayer(), areaFilter);
  }
  const bool passes = found && PassesPathFilter(route, filter);
  // Comes after the filter test, since the move takes the route's contents away. The caller gets
  // the route even when it was rejected, so the return value has to be checked.
  if (outPath != nullptr) *outPath = std::move(route);
  return passes;
}

bool NpcComponent::CanWalkBetween(const bfx::AreaHandle& fromArea, const zyn::Vector3& from,
                                  const bfx::AreaHandle& toArea, const zyn::Vector3& to) {
  // INT_MAX leaves the links without a practical limit, and the zero length is replaced through
  // the factor.
  return PathProbe(fromArea, from, toArea, to, {kShortcutWalks, INT_MAX, 0.0f, nullptr, 0.0f}, nullptr,
                   kShortcutLengthFactor);
}

bool NpcComponent::CanReach(const zyn::Vector3& from, const zyn::Vector3& to, int32_t maxWalk,
                            const zyn::Vector3* danger, float lengthFactor, int32_t maxLinks, float dangerRadius) {
  // An area that isn't found is no failure here: PathProbe chooses another query for it.
  bfx::AreaHandle fromArea;
  bfx::AreaHandle toArea;
  zyn::AIMiddleware& middleware = zyn::GetAIMiddleware();
  middleware.GetNavAreaAtPosition(&fromArea, from, QueryLayer(), kNpcAreaSearchRange);
  middleware.GetNavAreaAtPosition(&toArea, to, QueryLayer(), kNpcAreaSearchRange);
  return PathProbe(fromArea, from, toArea, to, {maxWalk, maxLinks, 0.0f, danger, dangerRadius}, nullptr, lengthFactor);
}

bool NpcComponent::CanReachFrom(const bfx::AreaHandle& fromArea, const zyn::Vector3& from, const zyn::Vector3& to) {
  bfx::AreaHandle toArea;
  zyn::GetAIMiddleware().GetNavAreaAtPosition(&toArea, to, QueryLayer(), kNpcAreaSearchRange);
  return PathProbe(fromArea, from, toArea, to, {kShortcutWalks, INT_MAX, 0.0f, nullptr, 0.0f}, nullptr,
                   kShortcutLengthFactor);
}

bool NpcComponent::CanReachPoint(const zyn::Vector3& from, const zyn::Vector3& to) {
  // The null danger position and the zero radius both switch the danger test off.
  return CanReach(from, to, kShortcutWalks, nullptr, kShortcutLengthFactor, INT_MAX, 0.0f);
}

// Projects the point first, then makes room around it, and settles the height last, so that the
// height test sees the final position.
void NpcComponent::FindClearPoint(zyn::Vector3* out, const zyn::Vector3& point, float heightTolerance, float radius) {
  zyn::NavMover* mover = locomotion.mover.get();
  if (locomotion.pathFollower != nullptr && locomotion.hasPathFollower)
    *out = locomotion.pathFollower->Project(point);
  else
    *out = mover != nullptr ? mover->Project(point) : point;
  if (mover != nullptr && radius > 0.0f) {
    zyn::NavigationQueries& nav = zyn::GetNavigationQueries();
    const bfx::AreaFilter filter = QueryFilter();
    const uint32_t layer = QueryLayer();
    const NpcClearanceTest test = [&](const zyn::Vector3& at, zyn::NavClearance* result) {
      return nav.TestClearance(at, radius, layer, filter, result);
    };
    zyn::NavClearance result;
    // The push gets both the requested point and the projected one, and repeats the clearance test
    // through the callback.
    if (!test(*out, &result)) *out = PushAwayFromWall(test, result, point, instance->position, radius, *out);
  }
  // Small height differences go back to the caller's height. With point.z at 100 and a result at
  // 108, a tolerance of 10 gives 100, while a tolerance of 5 keeps 108.
  if (std::abs(out->z - point.z) <= heightTolerance) out->z = point.z;
}

bool NpcComponent::HasShortPath(const bfx::AreaHandle& toArea, const zyn::Vector3& to, float ratio, bool strict) {
  bfx::AreaHandle fromArea;
  // Without a mover the start area stays empty, and PathProbe falls back to its query by layer.
  if (locomotion.mover != nullptr) locomotion.mover->GetCurrentArea(&fromArea);
  const zyn::Vector3& from = instance->position;
  // Strict ignores ratio and applies the shortcut limits of 10 walks and 1.05 times the straight
  // line.
  if (strict) return CanWalkBetween(fromArea, from, toArea, to);
  // Only the length can reject a route here, and with a ratio of 0 or less any route found will
  // do.
  return PathProbe(fromArea, from, toArea, to, {INT_MAX, INT_MAX, 0.0f, nullptr, 0.0f}, nullptr, ratio);
}
