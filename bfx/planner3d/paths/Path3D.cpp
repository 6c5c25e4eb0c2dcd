/*
 * Pulls a flight route tight by sliding each waypoint within its portal's polygon, and measures
 * what is left of it. Tighten sweeps the waypoints front to back through Place and measures again
 * after each sweep, while AdjustWaypoint runs Place for a single waypoint. A waypoint stays tied
 * to its portal throughout: its point moves, but the list of portals crossed does not change.
 */
#include "bfx/planner3d/paths/Path3D.h"

#include <cmath>

#include "bfx/planner3d/planner/Planner3D.h"
#include "bfx/planner3d/volumes/Volume.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/geometry/Segments.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/SystemContext.h"

namespace bfx {
namespace {

constexpr int32_t kMaxTightenPasses = 8;
// A pass that shortens the route by less than this share ends the tightening.
constexpr float kTightenGain = 0.01f;
// Waypoints keep this share of the unit length inside their portal's rim.
constexpr float kRimMargin = 0.01f;


}  // namespace

Path3D::Path3D(Space* owner, const uint32_t* callerMask, Volume* goal, const Vec3& goalAt)
    : space(owner), mask(callerMask), waypoints(kCategoryPlanner3D), goalVolume(goal), goalPoint(goalAt) {}

void Path3D::Destroy() {
  // Unregistering comes before the delete because the planner writes the valid flag through its
  // list of paths and would otherwise write into freed memory.
  if (Planner3D* planner = GetPlanner3D(space)) planner->Unregister(this);
  delete this;
}

Volume* Path3D::EnteredVolume(int32_t index) const {
  const Waypoint3D& waypoint = waypoints[index];
  return waypoint.portal->OnSide(waypoint.side);
}

float Path3D::GetRemainingLength(const Vec3& position, int32_t first) const {
  if (first < 0) first = 0;
  // Also covers a route without waypoints, so the last-waypoint index used below is never -1.
  if (first >= waypoints.Count()) return PointDistance(position, goalPoint);
  float length = PointDistance(position, waypoints[first].point);
  for (int32_t i = first + 1; i < waypoints.Count(); ++i) length += PointDistance(waypoints[i - 1].point, waypoints[i].point);
  return length + PointDistance(waypoints[waypoints.Count() - 1].point, goalPoint);
}

float Path3D::Tighten(const Vec3& position, int32_t first) {
  if (first < 0) first = 0;
  float length = GetRemainingLength(position, first);
  // The gain test below divides by this length.
  if (length < kEpsilon) return 0.0f;
  for (int32_t pass = 0; pass < kMaxTightenPasses; ++pass) {
    for (int32_t i = first; i < waypoints.Count(); ++i) {
      // The predecessor was already moved in this pass but the successor was not, so a change
      // travels down the whole route in one pass but only one waypoint back up.
      const Vec3 before = i == first ? position : waypoints[i - 1].point;
      const Vec3 after = i + 1 < waypoints.Count() ? waypoints[i + 1].point : goalPoint;
      Place(i, before, after);
    }
    const float shorter = GetRemainingLength(position, first);
    // From 100 to 98 the gain is 0.02 and another pass follows; from 100 to 99.5 it is 0.005 and
    // the loop ends, with the points of that last pass kept.
    const bool gainedEnough = 1.0f - shorter / length >= kTightenGain;
    length = shorter;
    if (!gainedEnough) break;
  }
  return length;
}

void Path3D::AdjustWaypoint(const Vec3& position, int32_t index) {
  if (index < 0 || index >= waypoints.Count()) return;
  const Vec3 after = index + 1 < waypoints.Count() ? waypoints[index + 1].point : goalPoint;
  Place(index, position, after);
}

void Path3D::Place(int32_t index, const Vec3& a, const Vec3& b) {
  Waypoint3D& waypoint = waypoints[index];
  const VolumePortal& portal = *waypoint.portal;
  VolumePlane plane{};
  Vec3 x = (a + b) * 0.5f;
  if (portal.GetPlane(&plane)) {
    const Vec3 along = b - a;
    const float rate = Dot(plane.normal, along);
    // With a at height 0, b at height 10 and a level plane at d = 4, the share is 4 / 10 and x
    // lies 0.4 of the way along. A line nearly parallel to the plane keeps the midpoint instead.
    if (std::fabs(rate) >= kEpsilon) x = a + along * ((plane.d - Dot(plane.normal, a)) / rate);
  }
  // Outside an edge: the edge's point nearest the line with the least detour.
  const int32_t count = portal.VertexCount();
  bool onRim = false;
  Vec3 rimPoint{};
  float bestDetour = kMaxFloat;
  for (int32_t i = 0; i < count; ++i) {
    const Vec3 from = portal.Vertex(i == 0 ? count - 1 : i - 1);
    const Vec3 to = portal.Vertex(i);
    // A point on the inner side of an edge gives a cross product along the normal, so only edges
    // that x lies beyond offer a candidate.
    if (Dot(Cross(to - from, x - from), plane.normal) >= 0.0f) continue;
    const Vec3 q = ClosestPointToLine(from, to, a, b);
    const float detour = PointDistance(a, q) + PointDistance(q, b);
    if (detour < bestDetour) {
      bestDetour = detour;
      rimPoint = q;
      onRim = true;
    }
  }
  if (onRim) x = rimPoint;
  const float margin = kRimMargin * GetWorldScale();
  float rim = 0.0f;
  if (!onRim) {
    rim = kMaxFloat;
    for (int32_t i = 0; i < count; ++i) {
      rim = MinFloat(rim, PointSegmentDistance(portal.Vertex(i == 0 ? count - 1 : i - 1), portal.Vertex(i), x));
    }
  }
  if (rim >= margin) {
    waypoint.point = x;
    waypoint.adjusted = 0;
    return;
  }
  const Vec3 inward = portal.centroid - x;
  const float toCentroid = Vec3Length(inward);
  // With a margin of 0.01 and x 0.004 from the rim, the point moves 0.006 towards the centroid.
  // The cap keeps it from passing the centroid of a tiny portal.
  if (toCentroid >= kEpsilon) x = x + inward * (MinFloat(margin - rim, toCentroid) / toCentroid);
  waypoint.point = x;
  waypoint.adjusted = 1;
}

}  // namespace bfx
