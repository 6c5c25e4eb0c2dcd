/*
 * Chooses links between consecutive path areas and checks that a path can still be followed under
 * a filter. UsableTowards is the one test of a link, shared by the two choosers and by
 * HasUsableLink. FindLinkStep runs ahead along the path and picks the chooser by whether the two
 * areas share an edge.
 */
#include "bfx/planner/corridor/LinkSteps.h"

#include "bfx/planner/geometry/AreaEdges.h"
#include "bfx/planner/links/HalfLink.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/planner/paths/Path.h"
#include "bfx/planner/search/AreaFilter.h"
#include "bfx/runtime/geometry/Segments.h"

namespace bfx {
namespace {

// The twin is checked before its area is read, and FindShortcutLink relies on this when it uses
// the twin's segment.
bool UsableTowards(const HalfLink& half, const Area* b, const AreaFilter& filter) {
  return half.IsUsable() && half.twin != nullptr && half.twin->area == b && (half.Kinds() & filter.linkKinds) != 0;
}

// A's cost factor for the request: its raised factor where the request's mask matches and
// it is not lower.
float CostFactorFor(const Area& area, const AreaFilter& filter) {
  const uint32_t factor = area.CostFactor();
  const uint32_t raised = area.RaisedCostFactor();
  return static_cast<float>(PassesMaskTest(area, filter) && raised >= factor ? raised : factor);
}

Vec3 NearestOnEntry(const HalfLink& half, const Vec3& point) {
  return ClosestPointOnSegment(half.segment[0], half.segment[1], point);
}

bool AreEdgeNeighbours(Area* a, const Area* b) { return !FindEdgeTo(a, b).IsNone(); }

}  // namespace

// Has no cost ceiling: any usable link beats none, as the areas may have no other connection. On
// equal costs the earlier one in the list stays. The stretch from `p` to the entry is weighted by
// the factor of `a`, the area it is walked in.
HalfLink* BestLinkBetween(Area* a, const Area* b, const Vec3& p, const AreaFilter& filter) {
  HalfLink* best = nullptr;
  float bestCost = 0.0f;
  const float factor = CostFactorFor(*a, filter);
  for (HalfLink* half = a->halfLinks; half != nullptr; half = half->next) {
    if (!UsableTowards(*half, b, filter)) continue;
    const Vec3 s0 = NearestOnEntry(*half, p);
    const Vec3 far = half->link->GetOtherEnd(s0);
    const float cost = Vec3Length(far - s0) + half->link->params.m_penaltyMult + factor * Vec3Length(s0 - p);
    if (best == nullptr || cost < bestCost) {
      best = half;
      bestCost = cost;
    }
  }
  return best;
}

HalfLink* FindShortcutLink(Area* a, const Area* b, const Vec3& p, const Vec3& q, const AreaFilter& filter) {
  HalfLink* best = nullptr;
  // Starting from the straight distance means a link is returned only if it beats walking. With 10
  // from `p` to `q`, 1 to the entry, 2 from the exit and a span of 3 at multiplier 2, the cost is
  // 9 and the link wins; at multiplier 3 it is 12 and the result is null.
  float bestCost = Vec3Length(q - p);
  for (HalfLink* half = a->halfLinks; half != nullptr; half = half->next) {
    if (!UsableTowards(*half, b, filter)) continue;
    const Vec3 s0 = NearestOnEntry(*half, p);
    const Vec3 s1 = NearestOnEntry(*half->twin, q);
    const float cost = Vec3Length(s0 - p) + Vec3Length(q - s1) + Vec3Length(s1 - s0) * half->link->params.m_penaltyMult;
    if (cost < bestCost) {
      best = half;
      bestCost = cost;
    }
  }
  return best;
}

bool HasUsableLink(Area* a, const Area* b, const AreaFilter& filter) {
  for (const HalfLink* half = a->halfLinks; half != nullptr; half = half->next) {
    if (UsableTowards(*half, b, filter)) return true;
  }
  return false;
}

// Stops at the first link taken, the first pair with neither edge nor usable link, or the path's
// end. The last two both leave `q` as the segment and a null half-link; only `at` tells them
// apart. `p` stays the same for each pair, however far ahead.
void FindLinkStep(const Vec3& p, const PathCursor& cursor, const Vec3& q, const AreaFilter& filter,
                  LinkSegment* segment, PathCursor* at, HalfLink** halfLink) {
  const Path& path = *cursor.path;
  Area* a = path.GetArea(cursor.index);
  *at = {cursor.path, cursor.index + 1};
  *segment = {q, q};
  *halfLink = nullptr;
  while (at->index < path.GetCount()) {
    Area* b = path.GetArea(at->index);
    HalfLink* found = AreEdgeNeighbours(a, b) ? FindShortcutLink(a, b, p, q, filter) : BestLinkBetween(a, b, p, filter);
    if (found != nullptr || !AreEdgeNeighbours(a, b)) {
      *halfLink = found;
      if (found != nullptr) *segment = {found->segment[0], found->segment[1]};
      // Back to the area the link leaves from: for a link between areas 3 and 4, `at` ends on 3.
      --at->index;
      return;
    }
    a = b;
    ++at->index;
  }
  --at->index;
}

// Looks only from the cursor on, so a cursor on the last area succeeds if that area is there. The
// filter matters just for pairs without a shared edge.
bool IsPathTraversable(const PathCursor& cursor, const AreaFilter& filter) {
  const Path& path = *cursor.path;
  Area* previous = path.GetArea(cursor.index);
  if (previous == nullptr) return false;
  for (int32_t i = cursor.index + 1; i < path.GetCount(); ++i) {
    Area* area = path.GetArea(i);
    if (area == nullptr) return false;
    if (!AreEdgeNeighbours(previous, area) && !HasUsableLink(previous, area, filter)) return false;
    previous = area;
  }
  return true;
}

Vec3 PortalCrossingPoint(const Vec3& p, const Vec3& q, Area* a, const Area* b) {
  const AreaEdgeRef portal = FindEdgeTo(a, b);
  // Areas joined only by a link have no shared edge to cross, so the centre of `b` stands in.
  if (portal.IsNone()) return b->centre;
  return ClosestPointToLine(a->Edges()[portal.index].vertex, portal.EndVertex(), p, q);
}

}  // namespace bfx
