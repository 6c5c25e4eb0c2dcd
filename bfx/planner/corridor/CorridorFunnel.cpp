/*
 * Pulls the line taut through a portal list laid out in the unfolded plane, keeping each corner in
 * space coordinates as well. PullCorners drives the walk: FunnelStep yields one corner,
 * NextPortalAfter the portal to go on from, and the corner's unfolded point becomes the next apex.
 * Portal i is the way out of path area i, so the path and the portals must match. FunnelStep may
 * turn link portals round in place, which later readers of the list see.
 */
#include "bfx/planner/corridor/CorridorFunnel.h"

#include "bfx/planner/links/HalfLink.h"
#include "bfx/planner/links/LinkBase.h"
#include "bfx/runtime/geometry/Segments.h"

namespace bfx {
namespace {

/// Keeps the parameter of a point on a segment of no length finite.
constexpr float kParameterEpsilon = 1.0e-12f;

// One side of the funnel in the unfolded plane. The two legs may come from different portals, as
// each narrows on its own.
struct FunnelLeg {
  Vec3 point;
  int32_t portal;
};

// The sign of (a - apex) x (b - apex) in x and y: b lies left of or on the ray from the apex
// through a, or right of or on it.
float Turn(const Vec3& apex, const Vec3& a, const Vec3& b) {
  return (a.x - apex.x) * (b.y - apex.y) - (a.y - apex.y) * (b.x - apex.x);
}
bool IsLeftOrOn(const Vec3& apex, const Vec3& a, const Vec3& b) { return Turn(apex, a, b) >= 0.0f; }
bool IsRightOrOn(const Vec3& apex, const Vec3& a, const Vec3& b) { return Turn(apex, a, b) <= 0.0f; }

// Swaps the ends in both planes together, so that a fraction along the portal still names the same
// point in each. The flags can stay, as BuildPortals gives link portals none.
void TurnRound(Portal* portal) {
  const Vec3 start = portal->start;
  portal->start = portal->end;
  portal->end = start;
  const Vec3 unfoldedStart = portal->unfoldedStart;
  portal->unfoldedStart = portal->unfoldedEnd;
  portal->unfoldedEnd = unfoldedStart;
  portal->direction = portal->direction * -1.0f;
}

CorridorCorner LegCorner(const FunnelLeg& leg, int32_t side, const PortalList& portals) {
  const Portal& portal = portals[leg.portal];
  return {side == kSideEndVertex ? portal.end : portal.start, leg.point, leg.portal, side};
}

// The point of the target portal nearest to the apex, in both planes.
CorridorCorner TargetCorner(const Vec3& apex, int32_t target, const PortalList& portals) {
  const Portal& portal = portals[target];
  const Vec3 span = portal.unfoldedEnd - portal.unfoldedStart;
  // The epsilon makes the goal portal, whose span is zero, give t = 0 instead of 0 / 0. From apex
  // (0, 0) to a portal from (2, -1) to (2, 3), t is 4 / 16 and the point is (2, 0).
  float t = Dot(apex - portal.unfoldedStart, span) / (Dot(span, span) + kParameterEpsilon);
  t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  return {portal.start + (portal.end - portal.start) * t, portal.unfoldedStart + span * t, target, kSideGoal};
}

bool IsInnerCorner(const Portal& portal, int32_t side) {
  if (side == kSideEndVertex) return (portal.flags & kPortalEndInterior) != 0;
  if (side == kSideStartVertex) return (portal.flags & kPortalStartInterior) != 0;
  return false;
}

bool IsExcludedDetour(int32_t index, const AreaList& path, int32_t side, const ExclusionList& exclusions) {
  for (const DetourExclusion& excluded : exclusions) {
    // Matches areas rather than indexes, because a reroute shifts the indexes of the areas behind
    // it.
    if (excluded.area == path[index] && excluded.next == path[index + 1] && excluded.side == side) return true;
  }
  return false;
}

}  // namespace

CorridorCorner FunnelStep(const Vec3& apex, int32_t first, PortalList* portals) {
  const int32_t last = portals->Count() - 1;
  if (first >= last) return TargetCorner(apex, last, *portals);
  FunnelLeg start{};
  FunnelLeg end{};
  int32_t target = last;
  for (int32_t i = first; i < last; ++i) {
    Portal& portal = (*portals)[i];
    // Seen from the apex, the end must lie left and the start right. A link's segment may run
    // either way, and the tests below would misread a reversed one.
    if (portal.kind == kPortalLink && IsRightOrOn(apex, portal.unfoldedStart, portal.unfoldedEnd)) TurnRound(&portal);
    if (i == first) {
      start = {portal.unfoldedStart, i};
      end = {portal.unfoldedEnd, i};
    } else {
      if ((portal.flags & kPortalSharesEnd) == 0) {
        // A new end right of the start leg closes the funnel, so the line bends at that leg.
        // Otherwise the end leg moves only where this narrows the funnel.
        if (IsRightOrOn(apex, start.point, portal.unfoldedEnd)) return LegCorner(start, kSideStartVertex, *portals);
        if (IsRightOrOn(apex, end.point, portal.unfoldedEnd)) end = {portal.unfoldedEnd, i};
      }
      if ((portal.flags & kPortalSharesStart) == 0) {
        // With apex (0, 0), end leg (1, 1) and a new start (2, 3), the turn is 1 * 3 - 1 * 2 = 1,
        // so the corner is (1, 1).
        if (IsLeftOrOn(apex, end.point, portal.unfoldedStart)) return LegCorner(end, kSideEndVertex, *portals);
        if (IsLeftOrOn(apex, start.point, portal.unfoldedStart)) start = {portal.unfoldedStart, i};
      }
    }
    // The line reaches a link's entry and goes on only from its exit.
    if (portal.kind == kPortalLink) {
      target = i;
      break;
    }
  }
  const CorridorCorner aim = TargetCorner(apex, target, *portals);
  // The nearest point of the target may still lie outside the funnel; the leg it lies beyond is
  // then the corner.
  if (IsLeftOrOn(apex, end.point, aim.unfolded)) return LegCorner(end, kSideEndVertex, *portals);
  if (IsRightOrOn(apex, start.point, aim.unfolded)) return LegCorner(start, kSideStartVertex, *portals);
  return aim;
}

int32_t NextPortalAfter(int32_t index, int32_t side, const PortalList& portals) {
  const int32_t last = portals.Count() - 1;
  int32_t next = index + 1;
  // Portals sharing the vertex would put a leg on the new apex, where each turn is zero and the
  // same corner could come back. The goal portal is not skipped.
  const uint8_t shared = side == kSideEndVertex ? kPortalSharesEnd : (side == kSideStartVertex ? kPortalSharesStart : 0);
  while (shared != 0 && next < last && (portals[next].flags & shared) != 0) ++next;
  return next;
}

void PullCorners(const Vec3& start, const AreaList& path, PortalList* portals, DetourRequest* request,
                 const ExclusionList& exclusions, CornerList* out) {
  out->Clear();
  if (portals->Count() == 0) return;
  const int32_t last = portals->Count() - 1;
  Vec3 apex = ToPortalPlane(start, *path[0], (*portals)[0]);
  // Every corner lies on a portal at or after `next`, and the walk goes on after it, so the
  // walk ends within one step per portal.
  for (int32_t next = 0; next <= last;) {
    CorridorCorner corner = FunnelStep(apex, next, portals);
    const Portal& portal = (*portals)[corner.portal];
    // Set even when the corner is an end of the entry segment, so that a link is crossed below and
    // not taken for an inner vertex.
    if (portal.kind == kPortalLink) corner.side = kSideLinkEntry;
    // The bound on the portal comes first because the exclusion test reads the path area after it.
    // A reported corner is not pushed; those before it stay in the list.
    if (request != nullptr && corner.portal < last && IsInnerCorner(portal, corner.side) &&
        !IsExcludedDetour(corner.portal, path, corner.side, exclusions)) {
      request->reported = true;
      request->portal = corner.portal;
      request->side = corner.side;
      return;
    }
    out->Push(corner);
    if (portal.kind == kPortalGoal) return;
    if (corner.side == kSideLinkEntry) {
      const Vec3 exit = portal.halfLink->link->GetOtherEnd(corner.position);
      // The goal portal comes last, so a link has a portal after it. That portal starts a fresh
      // plane, and the exit must be mapped into it to serve as apex.
      const int32_t after = corner.portal + 1;
      const CorridorCorner across{exit, ToPortalPlane(exit, *path[after], (*portals)[after]), corner.portal,
                                  kSideLinkExit};
      out->Push(across);
      apex = across.unfolded;
    } else {
      apex = corner.unfolded;
    }
    next = NextPortalAfter(corner.portal, corner.side, *portals);
  }
}

}  // namespace bfx
