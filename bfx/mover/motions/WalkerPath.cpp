// The walker's path: the owned route and its cursors, the corridor unfolded around the area
// it stands in, the next corners and the steering target, the frames between the space and
// the corridor's unfolded plane, and what happens as the surfer crosses into other areas.
#include <cmath>

#include "bfx/mover/motion/GroundProbe.h"
#include "bfx/mover/motion/MotionState.h"
#include "bfx/mover/motions/WalkerConstants.h"
#include "bfx/mover/motions/WalkerImpl.h"
#include "bfx/mover/tune/MoverTune.h"
#include "bfx/mover/tune/PlannerFilter.h"
#include "bfx/planner/corridor/CornerSearch.h"
#include "bfx/planner/corridor/UnwrappedPath.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/planner/paths/AreaHandlePath.h"
#include "bfx/planner/paths/PolylineOptions.h"
#include "bfx/planner/planner/Connectivity.h"
#include "bfx/planner/planner/Planner.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/planner/planner/PolylineQueries.h"
#include "bfx/planner/search/AreaFilter.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/SystemContext.h"

namespace bfx {

// The walker's place within the unfolded window, not within the whole route: a cursor at 7 with a
// window that starts at 5 gives 2. The -1 returned without a corridor is no usable frame, so
// callers check the corridor before they look up a transform.
int32_t WalkerImpl::WindowIndex() const {
  return corridor_ != nullptr ? pathPosition_.index - corridor_->GetFirstIndex() : -1;
}

// Takes ownership of a path that must not be null or the one already held, since the old one is
// deleted first. The cursors point into the path, so all three are renewed with it. The corridor
// still shows the old route until the caller runs RebuildCorridor.
void WalkerImpl::ReplacePath(AreaHandlePath* path) {
  delete path_;
  path_ = path;
  pathStart_ = {path, 0};
  pathEnd_ = {path, path->GetCount() - 1};
  pathPosition_ = pathStart_;
}

// Unfolds the route from the current area to its end. The old corridor goes first, so every early
// return leaves none, and then local coordinates equal space coordinates. An empty route fails the
// check because its end index of -1 lies before the cursor.
void WalkerImpl::RebuildCorridor() {
  delete corridor_;
  corridor_ = nullptr;
  cornersDirty_ = 1;
  // A route that lost an area cannot be unfolded; the walker steers without one until it is
  // given a new route.
  if (path_ == nullptr || !path_->IsValid() || pathPosition_.index < 0 || pathEnd_.index < pathPosition_.index) return;
  corridor_ = UnwrappedPath::Build(*path_, pathPosition_.index, pathEnd_.index);
}

// Drops the route and everything derived from it. The index of -1 makes IsNextPathArea and
// RebuildCorridor refuse until ReplacePath sets new cursors.
void WalkerImpl::ForgetPath() {
  pathStart_ = pathEnd_ = pathPosition_ = PathCursor{nullptr, -1};
  delete corridor_;
  corridor_ = nullptr;
  delete path_;
  path_ = nullptr;
  shortcutAreas_.Clear();
  cornerCount_ = 0;
  cornersDirty_ = 1;
}

// Uses the transform of the area under the cursor, so the result changes when the cursor moves or
// the corridor is rebuilt. Don't keep local points across either.
Vec3 WalkerImpl::ToLocal(const Vec3& point) const {
  return corridor_ != nullptr ? TransformPoint(point, corridor_->AreaToUnfolded(WindowIndex())) : point;
}

Vec3 WalkerImpl::ToLocalDirection(const Vec3& direction) const {
  return corridor_ != nullptr ? TransformDirection(direction, corridor_->AreaToUnfolded(WindowIndex())) : direction;
}

// The inverse of ToLocal, valid only with the same corridor and cursor that made the local point.
Vec3 WalkerImpl::ToSpace(const Vec3& point) const {
  return corridor_ != nullptr ? TransformPoint(point, corridor_->UnfoldedToArea(WindowIndex())) : point;
}

Vec3 WalkerImpl::ToSpaceDirection(const Vec3& direction) const {
  return corridor_ != nullptr ? TransformDirection(direction, corridor_->UnfoldedToArea(WindowIndex())) : direction;
}

Vec3 WalkerImpl::LocalPosition() const { return ToLocal(motion_->surfer.GetPosition()); }

// Dereferences the corridor without a check, so the caller has to make sure that there is one, as
// FindCornersFrom does.
void WalkerImpl::GoalInLastFrame(Vec3* a, Vec3* b) const {
  const Matrix4& last = corridor_->AreaToUnfolded(corridor_->GetWindow().GetCount() - 1);
  *a = TransformPoint(goal_.a, last);
  *b = TransformPoint(goal_.b, last);
}

int32_t WalkerImpl::FindCornersFrom(const Vec3& start, float margin, int32_t count, CornerRecord* out) const {
  if (corridor_ == nullptr) return 0;
  TargetSegment target;
  GoalInLastFrame(&target.start, &target.end);
  UnfoldedPath& unfolded = corridor_->GetUnfolded();
  const PathCursor at{&unfolded, WindowIndex()};
  const PathCursor last{&unfolded, unfolded.GetCount() - 1};
  // The margin is given for a world scale of 1 and is scaled here.
  return FindCorners(at, last, start, target, margin * GetWorldScale(), count, out);
}

// Refills the corner cache from the walker's present position. The count must not exceed
// kMostCorners, the size of the raw buffer; GetWaypoints clamps its own for this reason.
void WalkerImpl::RefreshCorners(int32_t count) {
  CornerRecord raw[kMostCorners];
  const int32_t found = FindCornersFrom(LocalPosition(), walker::kCornerMargin, count, raw);
  // Runs over all slots, not just those found, so that no corner of an earlier search survives
  // past the new count.
  for (int32_t i = 0; i < kMostCorners; ++i) {
    WalkerCorner& corner = corners_[i];
    corner.first.Reset();
    corner.second.Reset();
    corner = WalkerCorner{};
    if (i >= found) continue;
    corner.point = raw[i].point;
    corner.kind = raw[i].kind;
    corner.index = raw[i].areaIndex;
    corner.goal = raw[i].kind == kCornerTarget ? 1 : 0;
  }
  cornerCount_ = found;
  cornersDirty_ = 0;
}

// Brings the steering target up to date, searching for corners only when something marked them
// dirty. Without a route it clears the goal flags but leaves target_ as it was.
void WalkerImpl::RefreshTarget() {
  if (path_ == nullptr || corridor_ == nullptr) {
    finalLeg_ = 0;
    nextCornerIsGoal_ = 0;
    return;
  }
  if (cornersDirty_ != 0) RefreshCorners(kMostCorners);
  // If the search finds no corner, the last target stays in force.
  if (cornerCount_ > 0) {
    nextCorner_ = corners_[0].point;
    nextCornerIsGoal_ = corners_[0].goal;
    target_ = nextCorner_;
  }
  if (approachArc_ != 0) ApproachArcTarget();
  // The final leg begins when the next corner is the goal, but not while an approach arc is
  // active, since the walker then isn't heading straight for it.
  finalLeg_ = nextCornerIsGoal_ != 0 && approachArc_ == 0 ? 1 : 0;
}

// Writes up to count corners in space coordinates; out needs room for that many. It searches anew
// each time and so also replaces the cached corners, which themselves stay in the unfolded plane.
int32_t WalkerImpl::GetWaypoints(int32_t count, WalkerCorner* out) {
  if (count <= 0) return 0;
  if (count > kMostCorners) count = kMostCorners;
  RefreshCorners(count);
  for (int32_t i = 0; i < cornerCount_; ++i) {
    out[i] = corners_[i];
    // Each corner is folded back with the transform of its own area, which may lie on another
    // plane than the walker's. A corner without an area uses the walker's.
    const int32_t index = corners_[i].index >= 0 ? corners_[i].index : WindowIndex();
    if (corridor_ != nullptr) out[i].point = TransformPoint(corners_[i].point, corridor_->UnfoldedToArea(index));
  }
  return cornerCount_;
}

// False on the last area, where no next one exists: with the end at 4, a cursor at 4 makes 5 > 4.
bool WalkerImpl::IsNextPathArea(const Area* area) const {
  if (path_ == nullptr || pathPosition_.index < 0 || pathPosition_.index + 1 > pathEnd_.index) return false;
  return path_->GetArea(pathPosition_.index + 1) == area;
}

// Decides whether the surfer may cross into an area. The next route area is accepted only while
// the window still has a frame for it, because OnSurfaceChanged moves the cursor there. Any other
// area needs leave to stray from the path, must be passable and must connect to the goal's area.
bool WalkerImpl::AcceptsSurface(Area* area) {
  if (IsNextPathArea(area)) {
    return corridor_ == nullptr || WindowIndex() + 1 < corridor_->GetWindow().GetCount();
  }
  const MoverTune& tune = *motion_->tune;
  if (tune.m_mayLeavePath == 0 || path_ == nullptr || path_->GetCount() == 0) return false;
  const PlannerFilter filter = PlannerFilterOf(tune);
  if (!IsPassable(*area, filter)) return false;
  Area* goalArea = path_->GetArea(path_->GetCount() - 1);
  Planner* planner = GetPlanner(motion_->space);
  if (goalArea == nullptr || planner == nullptr) return false;
  return AreasConnected(AreaHandle::To(area, planner), AreaHandle::To(goalArea, planner), filter);
}

// Plans from the new place to the middle of the goal segment, in the old route's last area. Each
// failure returns before the route is touched, so the walker then keeps its old route and cursors.
void WalkerImpl::ReplanFrom(const Vec3& position, Area* area) {
  PlannerLayer* layer = PlannerLayerOf(*motion_->space, motion_->tune->m_layer);
  if (layer == nullptr || path_ == nullptr || path_->GetCount() == 0) return;
  Area* goalArea = path_->GetArea(path_->GetCount() - 1);
  if (goalArea == nullptr) return;
  PolylineOptions options;
  options.tryDirect = motion_->tune->m_tryDirectPath;
  const Vec3 goal = (goal_.a + goal_.b) * 0.5f;
  Path* found = PlanAreaPath(*layer, position, area, goal, goalArea, PlannerFilterOf(*motion_->tune), options);
  if (found == nullptr) return;
  // The old route is replaced only now, because the goal area was read from it and planning had to
  // succeed first.
  ReplacePath(new (kCategoryPaths) AreaHandlePath(found->GetAreas()));
  delete found;
  RebuildCorridor();
}

// Keeps route, shortcut list, facing and velocity in step with the surface after a crossing. An
// expected area moves the cursor on; any other marks the walker as off its path and plans again.
void WalkerImpl::OnSurfaceChanged(const Vec3& oldPosition, Area* oldArea, const Vec3& newPosition, Area* newArea,
                                  const Vec3& edgeAxis) {
  if (motion_->groundProbe != nullptr) motion_->groundProbe->Shift(oldPosition, newPosition);
  if (IsNextPathArea(newArea)) {
    offPath_ = 0;
    // This also changes the local frame, so the cached corners are stale even if the corridor
    // stays.
    ++pathPosition_.index;
    cornersDirty_ = 1;
    if (corridor_ != nullptr) {
      const int32_t window = corridor_->GetWindow().GetCount();
      const int32_t ahead = window - WindowIndex();
      // Unfolds anew when the cursor has left the window, or when the window stops before the
      // route does and few areas remain: a window of 8 with the cursor at 6 has 2 left. The target
      // is then refreshed at once because the old one belongs to the former plane.
      if (WindowIndex() >= window || (corridor_->EndsShort() && ahead < UnwrappedPath::kFreshAreasAhead)) {
        RebuildCorridor();
        RefreshTarget();
      }
    }
  } else {
    offPath_ = 1;
    ReplanFrom(newPosition, newArea);
  }
  if (shortcutAreas_.Count() > 2) {
    for (int32_t i = 0; i < shortcutAreas_.Count(); ++i) {
      if (shortcutAreas_[i] != oldArea) continue;
      // Drops the area just left and all before it. With A, B, C, D and B left behind, i is 1,
      // kept is 2, and C and D move to the front before the tail is popped.
      const int32_t kept = shortcutAreas_.Count() - (i + 1);
      for (int32_t j = 0; j < kept; ++j) shortcutAreas_[j] = shortcutAreas_[i + 1 + j];
      while (shortcutAreas_.Count() > kept) shortcutAreas_.PopBack();
      break;
    }
  }
  motion_->facing.OnSurfaceChanged(*oldArea, *newArea, edgeAxis);
  // The velocity folds over the edge with the surface: its part along the edge stays, the
  // part across it turns from the old plane into the new.
  const Vec3 axis = Vec3Normalize(edgeAxis);
  const Vec3 oldNormal = oldArea->GetNormal();
  const Vec3 newNormal = newArea->GetNormal();
  // Splits the velocity along the edge, across it and along the old normal, and rebuilds it on the
  // new one, which keeps the speed if both normals are unit length and square to the edge. With
  // edge (1, 0, 0), old normal (0, 0, 1) and new normal (0, -1, 0), a velocity of (1, 2, 0)
  // becomes (1, 0, 2): walking into the wall turns into climbing it.
  velocity_ = axis * Dot(velocity_, axis) + Cross(axis, newNormal) * Dot(velocity_, Cross(axis, oldNormal)) +
              newNormal * Dot(velocity_, oldNormal);
  RefreshPosition();
}

}  // namespace bfx
