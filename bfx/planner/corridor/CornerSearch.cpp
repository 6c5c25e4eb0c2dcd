/*
 * Finds the turning points of a taut line through a corridor with a funnel: two bounds seen from
 * an apex, tightened portal by portal until one passes the other or the target is tested.
 * FindNextCorner yields one corner and the cursor of the area it came from. FindCorners makes that
 * corner the next apex, calls SkipCornerFan to step past the areas that share it, and searches
 * again. IsAnyAreaSteep stands apart and tells a caller whether the side tests can work on the
 * projected areas.
 */
#include "bfx/planner/corridor/CornerSearch.h"

#include <algorithm>

#include "bfx/planner/geometry/AreaEdges.h"
#include "bfx/planner/geometry/SideTests.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/runtime/geometry/Segments.h"
#include "bfx/runtime/system/WorldAxes.h"

namespace bfx {
namespace {

/// cos 89 degrees: a plane whose normal leans further from up is steep.
constexpr float kSteepCosine = 0.0174524f;
/// A portal end moves in by at most this share of the portal's length.
constexpr float kNarrowingShare = 0.25f;
constexpr int32_t kTargetUpAxis = 2;

// A bound of the funnel together with the area whose portal set it, so that a corner also tells
// where the search resumes.
struct FunnelPoint {
  Vec3 point;
  PathCursor at;
};

// (j - k) modulo n, as a non-negative index difference.
int32_t EdgeGap(int32_t j, int32_t k, int32_t n) { return ((j - k) % n + n) % n; }

// A negative result means that there is no shared edge.
int32_t EdgeIndexTo(Area* area, const Area* to) {
  if (to == nullptr) return -1;
  return FindEdgeTo(area, to).index;
}

}  // namespace

// `right` follows the portals' second ends and `left` their first ends. On failure the kind stays
// kCornerNone, and the corner and its cursor are not written.
bool FindNextCorner(const PathCursor& cursor, const PathCursor& goal, const Vec3& apex, const TargetSegment& target,
                    float radius, int32_t upAxis, const Vec3& agent, Vec3* corner, PathCursor* at, int32_t* kind) {
  *kind = kCornerNone;
  Path& path = *cursor.path;
  const bool endsShort = path.EndsShort();
  TargetSegment aim = target;
  // A path that ends short does not hold the target's area, so the search aims at the centre of
  // its last area instead.
  if (endsShort && path.GetCount() > 0) {
    const Vec3 last = path.GetArea(path.GetCount() - 1)->centre;
    aim = {last, last};
  }
  const int32_t seen = endsShort ? kCornerTargetShort : kCornerTarget;
  if (cursor == goal) {
    *corner = ClosestPointOnSegment(aim.start, aim.end, apex);
    *at = goal;
    *kind = seen;
    return true;
  }
  // Positive when q lies from p towards the second ends, as seen from the apex; an open funnel has
  // side(left, right) above 0.
  const auto side = [&](const Vec3& p, const Vec3& q) { return SignedCrossComponent(apex, p, q, upAxis); };
  FunnelPoint right{};
  FunnelPoint left{};
  const float r2 = radius * radius;
  for (int32_t i = cursor.index; i >= 0 && i + 1 < path.GetCount(); ++i) {
    Area* area = path.GetArea(i);
    const int32_t n = static_cast<int32_t>(area->EdgeCount());
    if (n == 0) return false;
    const int32_t k = EdgeIndexTo(area, path.GetArea(i + 1));
    if (k < 0) return false;
    Vec3 e0 = area->Edges()[k].vertex;
    Vec3 e1 = area->Edges()[(k + 1) % n].vertex;
    if (radius > 0.0f) {
      const Vec3 d = e1 - e0;
      const float length = Vec3Length(d);
      if (length > 0.0f) {
        // Each end moves by a quarter of the portal at most, so half of it stays open: radius 1 on
        // a portal of length 2 moves the ends by 0.5, not 1.
        const Vec3 step = d * (std::min(radius, length * kNarrowingShare) / length);
        const Vec3 toE0 = e0 - agent;
        const Vec3 toE1 = e1 - agent;
        // An end within the radius of the agent stays put. Both tests are made before either end
        // moves.
        const bool moveE1 = Dot(toE1, toE1) > r2;
        const bool moveE0 = Dot(toE0, toE0) > r2;
        if (moveE1) e1 = e1 - step;
        if (moveE0) e0 = e0 + step;
      }
    }
    const PathCursor here{&path, i};
    if (i == cursor.index) {
      right = {e1, here};
      left = {e0, here};
    } else {
      const int32_t j = EdgeIndexTo(area, path.GetArea(i - 1));
      // The entry edge j and exit edge k share a vertex when they are neighbours in the ring: with
      // k = 1, j = 2 and n = 4 the gap is 1 and the shared vertex is e1.
      const int32_t gap = j >= 0 ? EdgeGap(j, k, n) : 0;
      // A shared end is the previous portal's point again. Skipping it keeps the bound's cursor at
      // the first area that gave the point. With a radius the ends have moved along different
      // edges and no longer coincide.
      const bool sharedE1 = radius == 0.0f && gap == 1;
      const bool sharedE0 = radius == 0.0f && gap == n - 1;
      if (!sharedE1) {
        // The second end has reached or passed the opposite bound, so the line must bend there.
        // This comes before the tightening below, which would otherwise turn the funnel inside
        // out.
        if (side(left.point, e1) <= 0.0f) {
          *corner = left.point;
          *at = left.at;
          *kind = kCornerFirstEnds;
          return true;
        }
        if (side(right.point, e1) <= 0.0f) right = {e1, here};
      }
      if (!sharedE0) {
        if (side(right.point, e0) >= 0.0f) {
          *corner = right.point;
          *at = right.at;
          *kind = kCornerSecondEnds;
          return true;
        }
        if (side(left.point, e0) >= 0.0f) left = {e0, here};
      }
    }
    // The last portal before the goal is in the funnel now, so the target is either between the
    // bounds or behind one of them, which becomes the corner.
    if (goal == PathCursor{&path, i + 1}) {
      const Vec3 t = ClosestPointOnSegment(aim.start, aim.end, apex);
      if (side(right.point, t) >= 0.0f) {
        *corner = right.point;
        *at = right.at;
        *kind = kCornerSecondEnds;
      } else if (side(left.point, t) > 0.0f) {
        *corner = t;
        *at = goal;
        *kind = seen;
      } else {
        *corner = left.point;
        *at = left.at;
        *kind = kCornerFirstEnds;
      }
      return true;
    }
  }
  return false;
}

int32_t FindCorners(const PathCursor& cursor, const PathCursor& goal, const Vec3& start, const TargetSegment& target,
                    float radius, int32_t maximum, CornerRecord* out) {
  PathCursor at = cursor;
  Vec3 apex = start;
  int32_t count = 0;
  while (count < maximum) {
    Vec3 corner;
    PathCursor next;
    int32_t kind;
    // The agent's position remains `start` even as the apex moves on, so portal ends are left in
    // place only near the mover itself.
    if (!FindNextCorner(at, goal, apex, target, radius, kTargetUpAxis, start, &corner, &next, &kind)) break;
    out[count++] = {corner, kind, next.index};
    apex = corner;
    at = next;
    // Stopping at the goal also keeps SkipCornerFan from stepping past it.
    if (at == goal || count >= maximum) break;
    SkipCornerFan(kind, goal, radius, &at);
  }
  return count;
}

// The cursor advances by at least one area, so repeated searches make progress.
int32_t SkipCornerFan(int32_t kind, const PathCursor& goal, float radius, PathCursor* cursor) {
  Path& path = *cursor->path;
  if (radius > 0.0f) {
    ++cursor->index;
    return 1;
  }
  Area* previous = path.GetArea(cursor->index);
  ++cursor->index;
  int32_t passed = 1;
  while (*cursor != goal && cursor->index < path.GetCount()) {
    Area* area = path.GetArea(cursor->index);
    Area* after = cursor->index + 1 < path.GetCount() ? path.GetArea(cursor->index + 1) : nullptr;
    const int32_t n = static_cast<int32_t>(area->EdgeCount());
    if (n == 0) break;
    const int32_t j = EdgeIndexTo(area, previous);
    const int32_t k = EdgeIndexTo(area, after);
    const int32_t gap = EdgeGap(j, k, n);
    // Goes on only while entry and exit edge meet at the corner's own side. Such portals start at
    // the new apex and could yield the same corner again.
    if (!((gap == 1 && kind == kCornerSecondEnds) || (gap == n - 1 && kind == kCornerFirstEnds))) break;
    ++cursor->index;
    ++passed;
    previous = area;
  }
  return passed;
}

bool IsAnyAreaSteep(int32_t upAxis, const AreaList& areas) {
  const Vec3 up = AxisVector(upAxis);
  for (const Area* area : areas) {
    // The dot product is signed, so an area facing downwards counts as steep too.
    if (Dot(area->GetNormal(), up) < kSteepCosine) return true;
  }
  return false;
}

}  // namespace bfx
