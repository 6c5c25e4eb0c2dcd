/*
 * Carries a position over connected areas by spending a displacement in steps. Move flattens the
 * displacement onto the current plane and calls Step, which goes to StepInArea or, while a wall is
 * being followed, to StepOnEdge and SlideToCorner; these hand back the fraction still to go and
 * rewrite the displacement in place. cursor_ names the edge last met and has to be set before
 * CrossInto, which finds the entry edge from it. visited_ and crossed_ are reset by Move and
 * shared by its steps, so that areas are not re-entered.
 */
#include "bfx/navigator/surface/Surfer.h"

#include <algorithm>

#include "bfx/planner/geometry/ClosestPoint.h"
#include "bfx/planner/geometry/SurfaceTrace.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/runtime/geometry/Segments.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/MiddlewareLock.h"

namespace bfx {
namespace {

/// A displacement shorter than this is no motion.
constexpr float kLeastSurferDisplacement = 1e-10f;
/// A motion off a wall by more than this share of its length leaves the wall.
constexpr float kLeavingWallShare = 0.0001f;

Area* SurferAreaOf(const AreaHandle& handle) { return static_cast<Area*>(handle.GetArea()); }

// `point` dropped onto the plane of `area` (normal `normal`) through its centre.
Vec3 OntoSurfacePlane(const Vec3& point, const Area& area, const Vec3& normal) {
  // Needs a unit normal: with centre (0, 0, 2), normal (0, 0, 1) and point (1, 1, 5) the dot
  // product is 3 and the result (1, 1, 2).
  return point - normal * Dot(point - area.centre, normal);
}

template <typename T>
bool SurferListHolds(const Array<T>& array, const T& value) {
  return std::find(array.begin(), array.end(), value) != array.end();
}

}  // namespace

Surfer::Surfer() : visited_(kCategoryNavigator), crossed_(kCategoryNavigator) {}

Surfer::~Surfer() = default;

Vec3 Surfer::Place(const Vec3& point, const AreaHandle& area) {
  const MiddlewareLock lock;
  // Without this reset, placing again in the same area would leave the next Step following the old
  // wall.
  onEdge_ = 0;
  cursor_ = {};
  Area* target = SurferAreaOf(area);
  if (target == nullptr) {
    position_ = point;
    area_.Reset();
    normal_ = {};
    return position_;
  }
  ClosestPointOnArea(&position_, *target, point, nullptr);
  normal_ = target->GetNormal();
  position_ = OntoSurfacePlane(position_, *target, normal_);
  area_ = area;
  return position_;
}

void Surfer::Move(const Vec3& displacement, float fraction) {
  const MiddlewareLock lock;
  Area* area = SurferAreaOf(area_);
  if (area == nullptr) {
    position_ = position_ + displacement * fraction;
    return;
  }
  visited_.ClearAndFree();
  crossed_.ClearAndFree();
  // The starting area counts as visited, so the move cannot come back into it.
  visited_.Push(area);
  // A wall followed since an earlier move stays a wall for StepInArea, should this move leave it
  // and meet it again.
  if (onEdge_ != 0 && !cursor_.IsNone()) crossed_.Push(&cursor_.area->Edges()[cursor_.index]);
  Vec3 d = displacement;
  float f = fraction;
  for (int32_t step = 0; step < kMostSteps && f > 0.0f; ++step) {
    // Repeated on every step because a crossing replaces normal_.
    d = d - normal_ * Dot(d, normal_);
    if (Vec3Length(d) < kLeastSurferDisplacement) break;
    f = Step(&d, f);
  }
}

float Surfer::Step(Vec3* displacement, float fraction) {
  const MiddlewareLock lock;
  const float length = Vec3Length(*displacement);
  Area* area = SurferAreaOf(area_);
  if (area == nullptr || length < kLeastSurferDisplacement) return 0.0f;
  // The cursor must belong to the current area, or its index would pick an unrelated edge.
  if (onEdge_ != 0 && cursor_.area == area && cursor_.index >= 0) return StepOnEdge(displacement, fraction, length);
  onEdge_ = 0;
  return StepInArea(displacement, fraction, length);
}

float Surfer::StepInArea(Vec3* displacement, float fraction, float length) {
  Area* area = SurferAreaOf(area_);
  const Vec3 motion = *displacement * fraction;
  Vec3 exit;
  AreaEdgeRef edge;
  if (!TraceInArea(position_, motion, area, normal_, &exit, &edge)) {
    position_ = position_ + motion;
    return 0.0f;
  }
  const float moved = Vec3Length(exit - position_);
  position_ = exit;
  cursor_ = edge;
  // The fraction is relative to the full displacement: with length 4, fraction 0.5 and 0.5 moved,
  // (2 - 0.5) / 4 = 0.375 is left, which is 1.5 of distance.
  const float left = (fraction * length - moved) / length;
  const Vec3 e = Vec3Normalize(edge.Vector());
  const AreaEdge* record = &area->Edges()[edge.index];
  Area* neighbour = record->neighbour.Get();
  if (neighbour != nullptr && !SurferListHolds(crossed_, record) && CanCross(neighbour)) {
    CrossInto(displacement, neighbour, e);
    return left;
  }
  *displacement = e * Dot(*displacement, e);
  // From here on the edge is a wall to StepInArea, and the fraction left applies to the
  // displacement already shortened to its part along the edge.
  PushUnique(&crossed_, record);
  onEdge_ = 1;
  return left;
}

float Surfer::StepOnEdge(Vec3* displacement, float fraction, float length) {
  Area* area = SurferAreaOf(area_);
  const Vec3 e = Vec3Normalize(cursor_.Vector());
  const Vec3 outward = Vec3Normalize(Cross(e, normal_));
  // Motion back into the area spends nothing here: the whole fraction returns, and the next step
  // traces it through StepInArea.
  if (fraction * Dot(*displacement, outward) < -kLeavingWallShare * length) {
    onEdge_ = 0;
    return fraction;
  }
  // The neighbour is asked about again on each step along the wall, so a wall opens as soon as
  // CanEnterArea agrees.
  Area* across = area->Edges()[cursor_.index].neighbour.Get();
  if (across != nullptr && CanCross(across)) {
    CrossInto(displacement, across, e);
    onEdge_ = 0;
    return fraction;
  }
  OnBlocked(outward);
  *displacement = e * Dot(*displacement, e);
  if (Vec3Length(*displacement) < kLeastSurferDisplacement) {
    *displacement = {};
    return 0.0f;
  }
  return SlideToCorner(displacement, fraction, Dot(*displacement, e) > 0.0f);
}

// Along the wall edge the cursor names, towards its end vertex (`forward`) or its start: to
// the point the motion reaches on it, or onto the vertex, where the edge beyond is crossed
// when it leads into an area the move may enter, followed when it does not turn back
// against the motion, and else the motion stops in the corner.
float Surfer::SlideToCorner(Vec3* displacement, float fraction, bool forward) {
  Area* area = SurferAreaOf(area_);
  const int32_t n = static_cast<int32_t>(area->EdgeCount());
  const Vec3 e = Vec3Normalize(cursor_.Vector());
  // Signed along the edge vector, while `motion` and `room` below are measured in the direction of
  // travel.
  const float s = fraction * Dot(*displacement, e);
  const Vec3 along = forward ? e : e * -1.0f;
  const float motion = forward ? s : -s;
  const Vec3 corner = forward ? cursor_.EndVertex() : area->Edges()[cursor_.index].vertex;
  const float room = Dot(corner - position_, along);
  if (room > 0.0f && motion < room) {
    position_ = position_ + e * s;
    return 0.0f;
  }
  position_ = corner;
  // Kept so that a corner too tight to leave can put the cursor back on this wall.
  const int32_t wall = cursor_.index;
  // Wraps round the ring: with 4 edges, going back from edge 0 gives (0 + 3) % 4 = 3. The cursor
  // moves before the crossing test because EnterArea looks up the twin of the edge it names.
  cursor_.index = forward ? (wall + 1) % n : (wall + n - 1) % n;
  // The share of this step's motion past the corner.
  const float left = motion > 0.0f ? fraction * (motion - std::max(room, 0.0f)) / motion : fraction;
  const Vec3 next = cursor_.Vector();
  Area* across = area->Edges()[cursor_.index].neighbour.Get();
  if (across != nullptr && CanCross(across)) {
    CrossInto(displacement, across, Vec3Normalize(next));
    onEdge_ = 0;
    return left;
  }
  // Negative only for a corner sharper than a right angle. A square corner gives 0 and passes, but
  // the displacement then has no part along the next wall, so StepOnEdge ends the move there.
  if (Dot(forward ? next : next * -1.0f, along) < 0.0f) {
    cursor_.index = wall;
    *displacement = {};
    // The direction handed over points from the corner back along the wall, against the travel.
    OnStuck(along * -1.0f, next);
    return 0.0f;
  }
  PushUnique(&crossed_, static_cast<const AreaEdge*>(&area->Edges()[cursor_.index]));
  return left;
}

// An area is entered at most once per move, which stops a position on a shared edge from bouncing
// between two areas. CanEnterArea is not asked about areas already visited.
bool Surfer::CanCross(Area* neighbour) { return !SurferListHolds(visited_, neighbour) && CanEnterArea(neighbour); }

// The displacement is turned first, since the rotation needs the old normal_ and EnterArea
// replaces it.
void Surfer::CrossInto(Vec3* displacement, Area* neighbour, const Vec3& edge) {
  *displacement = RotateAcrossEdge(*displacement, edge, normal_, neighbour->GetNormal());
  EnterArea(neighbour, edge);
  visited_.Push(neighbour);
}

void Surfer::EnterArea(Area* area, const Vec3& edge) {
  const MiddlewareLock lock;
  const Vec3 oldPosition = position_;
  Area* oldArea = SurferAreaOf(area_);
  // The new handle takes its planner from the old one, so area_ must still hold the area being
  // left.
  area_ = AreaHandle::To(area, area_.GetPlanner());
  normal_ = area->GetNormal();
  const AreaEdgeRef twin = cursor_.IsNone() ? AreaEdgeRef{} : TwinEdge(cursor_);
  if (!twin.IsNone()) {
    cursor_ = twin;
    // Clamps the position to the extent of the entry edge as the new area stores it.
    position_ = ClosestPointOnSegment(area->Edges()[twin.index].vertex, twin.EndVertex(), position_);
  } else {
    // A neighbour that does not name this area back: the nearest point of it instead.
    cursor_ = {};
    ClosestPointOnArea(&position_, *area, position_, nullptr);
  }
  position_ = OntoSurfacePlane(position_, *area, normal_);
  // Called last, so the hook already sees the new area, normal and position.
  OnAreaChanged(oldPosition, oldArea, position_, area, edge);
}

void Surfer::GetEdgeNormal(Vec3* out) const {
  if (onEdge_ == 0 || SurferAreaOf(area_) == nullptr || cursor_.IsNone()) {
    *out = {};
    return;
  }
  *out = Vec3Normalize(Cross(cursor_.Vector(), normal_));
}

// By default every area may be entered and the other hooks do nothing.
bool Surfer::CanEnterArea(Area*) { return true; }
void Surfer::OnAreaChanged(const Vec3&, Area*, const Vec3&, Area*, const Vec3&) {}
void Surfer::OnBlocked(const Vec3&) {}
void Surfer::OnStuck(const Vec3&, const Vec3&) {}

}  // namespace bfx
