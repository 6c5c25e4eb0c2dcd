// The mover's goal requests: gotos planned into paths whose stretches the walker walks,
// halts, moving in a direction, the puppet, teleports and re-placement, and arrival.
#include <new>

#include "bfx/mover/core/MoverImpl.h"
#include "bfx/mover/motions/IdleImpl.h"
#include "bfx/mover/motions/JumperImpl.h"
#include "bfx/mover/motions/LocomoterImpl.h"
#include "bfx/mover/motions/PuppetImpl.h"
#include "bfx/mover/motions/WalkerImpl.h"
#include "bfx/mover/tune/PlannerFilter.h"
#include "bfx/navigator/links/LinkReservation.h"
#include "bfx/navigator/repulsors/Repulsor.h"
#include "bfx/planner/corridor/LinkSteps.h"
#include "bfx/planner/geometry/ClosestPoint.h"
#include "bfx/planner/links/HalfLink.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/planner/paths/AreaHandlePath.h"
#include "bfx/planner/paths/PolylineOptions.h"
#include "bfx/planner/planner/Planner.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/planner/planner/PolylineQueries.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/MiddlewareLock.h"
#include "bfx/runtime/system/Space.h"
#include "bfx/runtime/system/SystemContext.h"
#include "bfx/runtime/tasks/SystemMCore.h"

namespace bfx {
namespace {

// A goal coordinate is kept within this.
constexpr float kLargestGoalCoordinate = 1.8446743e19f;
// Gotos this close (U) to the last goal are the same goal ...
constexpr float kSameGoalUnits = 0.1f;
// ... and snapped goals this close to the goal point.
constexpr float kSameSnappedGoalUnits = 0.25f;
// Given facings closer than this are the same.
constexpr float kSameFacing = 0.05f;
// Facing tolerances (degrees) of a given final facing when stopping and passing through.
constexpr float kStoppingFacingTolerance = 5.0f;
constexpr float kPassingFacingTolerance = 45.0f;
constexpr float kAnyFacing = 180.0f;
// A facing shorter than this is none.
constexpr float kShortestFacing = 1.0842022e-19f;

Area* AreaOfHandle(const AreaHandle& handle) { return static_cast<Area*>(handle.GetArea()); }

float ClampCoordinate(float c) { return Clamp(c, -kLargestGoalCoordinate, kLargestGoalCoordinate); }

// Tells whether a repeated goto must be planned again although its goal is the same. A walker
// reacts to a change either way, other motions just to a stop distance that got smaller: an idle
// mover content with 0.5 replans for 0.2, but not the reverse. The facing vector itself is
// compared in SameGoal.
bool OptionsMatter(MotionKind kind, const GoalOptions& now, const GoalOptions& before) {
  if (kind == kMotionWalker) {
    return now.m_allowedToStopDist != before.m_allowedToStopDist ||
           now.m_desiredStopDist != before.m_desiredStopDist || now.m_stopAtGoal != before.m_stopAtGoal ||
           now.m_skipNeighbourStop != before.m_skipNeighbourStop || now.m_useGivenFacing != before.m_useGivenFacing;
  }
  return now.m_allowedToStopDist < before.m_allowedToStopDist || now.m_desiredStopDist < before.m_desiredStopDist;
}

}  // namespace

void MoverImpl::GotoPos(const Vec3& position, const GoalOptions& options, bool force) {
  const MiddlewareLock lock;
  const Vec3 local = space_->WorldToLocal(position);
  GoalOptions inSpace = options;
  const Vec3 facing = ToSpaceDirection(options.m_givenFacing);
  inSpace.m_givenFacing = Vec3Length(facing) < kShortestFacing ? Vec3{} : Vec3Normalize(facing);
  PerformGoto({ClampCoordinate(local.x), ClampCoordinate(local.y), ClampCoordinate(local.z)}, inSpace, force);
}

// With multicore stepping the goto is parked in pending_ until Advance performs it, and a later
// one replaces it; otherwise it runs at once. GotoPos then takes the middleware lock again on the
// same thread, so the lock has to be re-entrant.
void MoverImpl::QueueGotoPos(const Vec3& position, const GoalOptions& options, bool force) {
  const MiddlewareLock lock;
  if (g_system == nullptr || !g_system->multicore->IsMulticore()) {
    GotoPos(position, options, force);
    return;
  }
  GoalOptions inSpace = options;
  const Vec3 facing = ToSpaceDirection(options.m_givenFacing);
  inSpace.m_givenFacing = Vec3Length(facing) < kShortestFacing ? Vec3{} : Vec3Normalize(facing);
  const Vec3 local = space_->WorldToLocal(position);
  if (!force && SameGoal(local, inSpace, lastGoal_, kSameGoalUnits * GetWorldScale())) return;
  pending_ = {true, local, inSpace, force};
}

// Records the request before anything else, so that one arriving during a jump or as a puppet can
// be performed later from request_. The parameters may refer into pending_, as they do when
// Advance calls, so just its active flag is cleared; resetting the whole record would wipe the
// goal while it is being read.
void MoverImpl::PerformGoto(const Vec3& position, const GoalOptions& options, bool force) {
  const bool afterHalt = request_.kind == kRequestHalt;
  request_ = GoalRequest{};
  request_.kind = kRequestGoto;
  request_.vector = position;
  request_.options = options;
  // A halted walker keeps its motion and its last goal, so the same goal given again would pass
  // for one already under way and the mover would stay put. A goto after a halt is therefore
  // forced.
  request_.force = force || afterHalt ? 1 : 0;
  force = request_.force != 0;
  pending_.active = false;
  if (DeferWhileJumpingOrPuppet()) return;
  if ((flags_ & kGoalGivenFlag) != 0 && OptionsMatter(kind_, options, goalOptions_)) force = true;
  Plan(position, options, force);
  requestedGoal_ = position;
  goalOptions_ = options;
  flags_ |= kGoalGivenFlag;
  ClearFlag(kTurningToLinkFlag);
}

// A waiting goto outranks the recorded request, which it will replace at the next step. After a
// halt or a move in a direction there is no goal, and `out` is left untouched.
bool MoverImpl::GetGoalPosition(Vec3* out) const {
  const MiddlewareLock lock;
  if (pending_.active) {
    *out = space_->LocalToWorld(pending_.position);
    return true;
  }
  if (request_.kind != kRequestGoto) return false;
  *out = space_->LocalToWorld(request_.vector);
  return true;
}

// Decides whether a goto asks for nothing new. A walker or jumper is judged by the goal it is
// heading for, passed as `reference`; other motions are judged by where the mover stands and faces
// now. Being within the desired stop distance is enough for both, whatever the facing.
bool MoverImpl::SameGoal(const Vec3& goal, const GoalOptions& options, const Vec3& reference, float tolerance) const {
  const Vec3 surface = state_.surfer.GetPosition();
  if (options.m_desiredStopDist > 0.0f && Vec3Length(surface - goal) <= options.m_desiredStopDist) return true;
  if (kind_ == kMotionWalker || kind_ == kMotionJumper) {
    if (Vec3Length(reference - goal) >= tolerance) return false;
    return options.m_useGivenFacing == 0 || Vec3Length(options.m_givenFacing - goalFacing_) < kSameFacing;
  }
  // The stricter limit wins: with a tolerance of 0.1 and an allowed stop distance of 0.05, a mover
  // 0.07 away is not there yet.
  if (Vec3Length(surface - goal) >= MinFloat(tolerance, options.m_allowedToStopDist)) return false;
  const Matrix4 heading = state_.facing.GetOrientation();
  const Vec3 forward{heading.m[0][0], heading.m[0][1], heading.m[0][2]};
  return options.m_useGivenFacing == 0 || Vec3Length(options.m_givenFacing - forward) < kSameFacing;
}

// Looks for the goal area within the island of the area the mover stands on and snaps the goal to
// its closest point. `snapped` is written on success only.
bool MoverImpl::FindGoalArea(const Vec3& position, Area** goalArea, Vec3* snapped) {
  Planner* planner = GetPlanner(space_);
  Area* start = AreaOfHandle(state_.surfer.GetArea());
  if (planner == nullptr || start == nullptr) return false;
  *goalArea = planner->FindClosestAreaInIsland(position, start, PlannerFilterOf(tune_));
  if (*goalArea == nullptr) return false;
  ClosestPointOnArea(snapped, **goalArea, position, nullptr);
  return true;
}

// Turns a goal into a path and hands its first stretch to the walker. The cheap ways out come
// first: the raw goal against the last one, then the snapped goal, then reuse of the path at hand,
// and the planner last. A lost mover or one in a jump gets no path here.
void MoverImpl::Plan(const Vec3& position, const GoalOptions& options, bool force) {
  if (kind_ == kMotionJumper || !RunAreaTest()) return;
  GoalOptions copy = options;
  copy.Validate(tune_);
  const float unit = GetWorldScale();
  if (kind_ == kMotionLocomoter) {
    force = true;
  } else if (!force && SameGoal(position, copy, lastGoal_, kSameGoalUnits * unit)) {
    return;
  }
  if (!state_.surfer.GetArea().IsValid()) return;
  Area* goalArea = nullptr;
  Vec3 goal;
  if (!FindGoalArea(position, &goalArea, &goal)) return;
  // Different raw goals can snap to nearly the same point, for instance when both lie off the
  // mesh, so the check is repeated on the snapped goal with the wider tolerance.
  if (!force && SameGoal(goal, copy, goalPoint_, kSameSnappedGoalUnits * unit)) return;
  // The obstacle the mover stood as has to go before a path is planned. The standing area and the
  // goal area are then looked up again instead of keeping pointers taken before the release.
  if (still_.pendingSpace != nullptr) {
    ReleaseStillObstacle();
    RunAreaTest();
    if (!FindGoalArea(position, &goalArea, &goal)) return;
  }
  const uint8_t atGoal = Vec3Length(state_.surfer.GetPosition() - goal) < kSameGoalUnits * unit ? 1 : 0;
  if ((kind_ == kMotionIdle || kind_ == kMotionLocomoter) && SwitchToWalker() == nullptr) return;
  goalPoint_ = goal;

  const PlannerFilter filter = PlannerFilterOf(tune_);
  Area* here = AreaOfHandle(state_.surfer.GetArea());
  // The old path serves again, unless forced, if it ends in the new goal's area and can still be
  // traversed. With areas A, B, C, D and the mover in C, a goal in D starts at index 2 and nothing
  // is planned; a mover off the path leaves -1.
  int32_t start = -1;
  if (path_ != nullptr && !force && path_->GetCount() > 0 && path_->GetArea(path_->GetCount() - 1) == goalArea &&
      IsPathTraversable({path_, 0}, filter)) {
    for (int32_t i = 0; i < path_->GetCount(); ++i) {
      if (path_->GetArea(i) == here) {
        start = i;
        break;
      }
    }
  }
  if (start < 0) {
    DeletePath();
    DropNextLink();
    PlannerLayer* layer = PlannerLayerOf(*space_, tune_.m_layer);
    PolylineOptions polyline;
    polyline.tryDirect = tune_.m_tryDirectPath;
    Path* found = layer != nullptr ? PlanAreaPath(*layer, current_->GetPosition(), here, goal, goalArea, filter, polyline)
                                   : nullptr;
    ++pathsPlanned_;
    // The planner's result is copied into a path of area handles and then deleted. A missing
    // layer, no path, an empty path and failed memory end the same way: path_ stays null and the
    // mover goes idle.
    void* memory = found != nullptr && found->GetCount() > 0 ? AllocFromSystem(sizeof(AreaHandlePath), kCategoryPaths)
                                                             : nullptr;
    if (memory != nullptr) path_ = ::new (memory) AreaHandlePath(found->GetAreas());
    delete found;
    if (path_ == nullptr) {
      SwitchToIdle();
      return;
    }
    start = 0;
  }
  atGoal_ = atGoal;
  HandOver({path_, start}, copy);
  lastGoal_ = position;
  goalFacing_ = copy.m_useGivenFacing != 0 ? copy.m_givenFacing : Vec3{};
  ClearFlag(kTurningToLinkFlag);
}

// Gives the walker the stretch from `cursor` to the next link or, without one, to the goal, with
// stop options and a final facing that suit that end. path_ and walker_ must be set; the mover
// keeps owning the path while the walker gets cursors into it.
void MoverImpl::HandOver(const PathCursor& cursor, const GoalOptions& options) {
  LinkSegment segment{goalPoint_, goalPoint_};
  PathCursor end = cursor;
  HalfLink* half = nullptr;
  const Vec3 position = current_->GetPosition();
  FindLinkStep(position, cursor, goalPoint_, PlannerFilterOf(tune_), &segment, &end, &half);
  DropNextLink();
  if (half != nullptr) {
    nextHalfLink_ = ResourceHandle::To(half);
    nextLink_ = ResourceHandle::To(half->link);
  }
  GoalOptions walk = options;
  const bool endsAtGoal = end.index >= path_->GetCount() - 1;
  const float approach = half != nullptr ? half->link->params.m_distanceB : 0.0f;
  // On the way to a link the caller's stop settings must not apply, or the walker could stop short
  // of the edge by a distance meant for the goal. The link's m_distanceB becomes the allowed stop
  // distance, and the walker is told to stop just for links of m_type 1.
  if (!endsAtGoal) {
    walk.m_desiredStopDist = 0.0f;
    walk.m_stopAtGoal = half != nullptr && half->link->params.m_type == 1 ? 1 : 0;
    walk.m_skipNeighbourStop = 1;
    if (half != nullptr) walk.m_allowedToStopDist = approach;
  }
  GoalShape shape;
  shape.a = segment.start;
  shape.b = segment.end;
  shape.finalFacingTolerance = kAnyFacing;
  shape.strafe = atGoal_;
  // The walker should arrive facing across the link. The offset from this edge to its twin loses
  // its part along the edge: for an edge along x and an offset of (0.5, 0, 2), the 0.5 is removed
  // and (0, 0, 1) remains. An edge without length keeps the plain offset.
  if (half != nullptr && half->twin != nullptr) {
    const Vec3 nearEdge = half->segment[1] - half->segment[0];
    Vec3 across = half->twin->segment[0] - half->segment[0];
    if (Vec3Length(nearEdge) >= kShortestFacing) {
      const Vec3 along = Vec3Normalize(nearEdge);
      across = across - along * Dot(across, along);
    }
    across = Vec3Normalize(across);
    const Vec3 edgePoint = ClosestPointOnSegment(half->segment[0], half->segment[1], position);
    // A negative dot product means the mover is already beyond the edge. If it is also within the
    // approach distance and still on the cursor's area, the stretch shrinks to its own position,
    // so it turns there instead of walking back to the edge.
    if (Vec3Length(edgePoint - position) < approach && Dot(edgePoint - position, across) < 0.0f &&
        path_->GetArea(cursor.index) == AreaOfHandle(state_.surfer.GetArea())) {
      shape.strafe = 1;
      shape.a = shape.b = state_.surfer.GetPosition();
    }
    shape.hasFinalFacing = 1;
    shape.finalFacing = across;
    shape.finalFacingTolerance = tune_.m_jumpTune.m_turnBeforeJumpAngle;
  } else if (half == nullptr && options.m_useGivenFacing != 0) {
    shape.hasFinalFacing = 1;
    shape.finalFacing = options.m_givenFacing;
    shape.finalFacingTolerance = options.m_stopAtGoal != 0 ? kStoppingFacingTolerance : kPassingFacingTolerance;
  }
  walker_->FollowPath(cursor, end, shape, walk);
  ClearFlag(kTurningToLinkFlag);
  stretchEnd_ = end;
}

bool MoverImpl::StretchEndsAtGoal() const {
  return path_ != nullptr && stretchEnd_.index >= path_->GetCount() - 1;
}

// Tells whether the present stretch can go on. The link is reached through handles because it may
// have been removed since HandOver, and it is checked just for a stretch that ends before the
// goal.
bool MoverImpl::IsPathUsable() const {
  if (path_ == nullptr || !path_->IsValid()) return false;
  if (!StretchEndsAtGoal()) {
    const auto* half = static_cast<const HalfLink*>(nextHalfLink_.Resolve());
    if (half == nullptr || !nextLink_.IsValid() || !half->IsUsable() || half->link->enabled == 0) return false;
    // A link whose kinds the mover's filter no longer takes is closed to it.
    if ((half->Kinds() & PlannerFilterOf(tune_).linkKinds) == 0) return false;
  }
  return walker_ == nullptr || !walker_->IsPathStale();
}

// The walker holds cursors into the path, so it has to drop them before the path is deleted.
void MoverImpl::DeletePath() {
  if (walker_ != nullptr) walker_->DropPath();
  delete path_;
  path_ = nullptr;
}

void MoverImpl::DropNextLink() {
  nextHalfLink_.Reset();
  nextLink_.Reset();
}

// Idle counts as arrived, even when no goto was given or planning failed. A walker has arrived
// once it is halted on the last stretch; halted before a link, it has not.
bool MoverImpl::IsAtGoal() const {
  const MiddlewareLock lock;
  if (lost_ || pending_.active) return false;
  if (kind_ == kMotionIdle) return true;
  return kind_ == kMotionWalker && StretchEndsAtGoal() && walker_->IsHalted();
}

void MoverImpl::Halt(bool immediate) {
  const MiddlewareLock lock;
  request_ = GoalRequest{};
  request_.kind = kRequestHalt;
  request_.immediate = immediate ? 1 : 0;
  request_.dropFinalFacing = 1;
  pending_.active = false;
  if (DeferWhileJumpingOrPuppet()) return;
  if (RunAreaTest()) {
    if (kind_ == kMotionWalker) {
      walker_->Halt({request_.immediate, 1});
    } else if (kind_ == kMotionLocomoter) {
      SwitchToIdle();
    }
  }
  ClearFlag(kTurningToLinkFlag);
}

// An idle mover or a walker gives up its path and becomes a locomoter; an existing locomoter just
// takes the new direction. The path goes first because the switch destroys the walker that
// DeletePath has to tell.
void MoverImpl::MoveInDirection(const Vec3& direction, float speed, const MoveInDirectionFlags& flags) {
  const MiddlewareLock lock;
  request_ = GoalRequest{};
  request_.kind = kRequestMove;
  request_.vector = ToSpaceDirection(direction);
  request_.speed = speed;
  request_.flags = flags;
  pending_.active = false;
  if (DeferWhileJumpingOrPuppet()) return;
  if (RunAreaTest()) {
    if (kind_ == kMotionIdle || kind_ == kMotionWalker) {
      DeletePath();
      DropNextLink();
      SwitchToLocomoter();
    }
    if (locomoter_ != nullptr) locomoter_->MoveInDirection(request_.vector, speed, flags);
  }
  ClearFlag(kTurningToLinkFlag);
}

void MoverImpl::SetPuppet(bool on) {
  const MiddlewareLock lock;
  if (on) {
    pending_.active = false;
    if (kind_ == kMotionPuppet) return;
    const bool halting = request_.kind == kRequestHalt;
    // A walker or jumper that was halting counts as idle, so leaving the puppet state does not set
    // it walking again.
    kindBeforePuppet_ = (kind_ == kMotionWalker || kind_ == kMotionJumper) && halting ? kMotionIdle : kind_;
    lost_ = false;
    if (SwitchToPuppet() == nullptr) return;
    DropNextLink();
    if (state_.repulsor != nullptr) {
      state_.repulsor->SetWeight(kMaxFloat);
      state_.repulsor->SetArea(AreaHandle());
    }
    ClearFlag(kTurningToLinkFlag);
    return;
  }
  if (kind_ != kMotionPuppet) return;
  Matrix4 transform = current_->GetTransform();
  Planner* planner = GetPlanner(space_);
  const PlannerFilter filter = tune_.m_ignoreFilterOnPlace != 0 ? StandingFilterOf(tune_) : PlannerFilterOf(tune_);
  Area* found = planner != nullptr
                    ? planner->FindClosestArea(TranslationOf(transform), static_cast<uint32_t>(tune_.m_layer), filter)
                    : nullptr;
  if (found != nullptr) {
    Vec3 snapped;
    ClosestPointOnArea(&snapped, *found, TranslationOf(transform), nullptr);
    transform.m[3][0] = snapped.x;
    transform.m[3][1] = snapped.y;
    transform.m[3][2] = snapped.z;
    const AreaHandle area = AreaHandle::To(found, planner);
    Replace(transform, &area, velocity_, tune_.m_ignoreFilterOnPlace != 0);
    RunAreaTest();
  }
  // Has to come before the requests below: while the kind is still puppet, they would just be
  // deferred again.
  SwitchToIdle();
  if (state_.repulsor != nullptr) {
    state_.repulsor->SetWeight(tune_.bulk);
    state_.repulsor->SetArea(state_.surfer.GetArea());
  }
  const bool deferred = deferredByPuppet_;
  deferredByPuppet_ = false;
  // A copy, because the methods called below reset request_ first and would otherwise read their
  // own arguments from the cleared record.
  const GoalRequest request = request_;
  if (deferred) {
    if (request.kind == kRequestGoto) PerformGoto(request.vector, request.options, true);
    if (request.kind == kRequestHalt) Halt(request.immediate != 0);
    if (request.kind == kRequestMove) MoveInDirection(ToWorldDirection(request.vector), request.speed, request.flags);
  } else if ((kindBeforePuppet_ == kMotionWalker || kindBeforePuppet_ == kMotionJumper) &&
             request.kind == kRequestGoto) {
    PerformGoto(request.vector, request.options, true);
  } else if (kindBeforePuppet_ == kMotionLocomoter && request.kind == kRequestMove) {
    MoveInDirection(ToWorldDirection(request.vector), request.speed, request.flags);
  }
}

void MoverImpl::SetPuppetPosition(const Vec3& position) {
  const MiddlewareLock lock;
  if (puppet_ != nullptr) puppet_->SetPuppetPosition(space_->WorldToLocal(position));
}

void MoverImpl::SetPuppetOrientation(const Quaternion& orientation) {
  const MiddlewareLock lock;
  if (puppet_ != nullptr) puppet_->SetPuppetOrientation(space_->ToSpaceOrientation(orientation));
}

void MoverImpl::Teleport(const Vec3& position, const Quaternion& orientation, const Vec3& velocity,
                         const AreaHandle& area) {
  const MiddlewareLock lock;
  const Vec3 local = space_->WorldToLocal(position);
  const Quaternion turned = space_->ToSpaceOrientation(orientation);
  velocity_ = ToSpaceDirection(velocity);
  if (kind_ == kMotionPuppet) {
    puppet_->SetPuppetPosition(local);
    puppet_->SetPuppetOrientation(turned);
    // Moved along so that Finish does not measure the teleport as speed: 50 units in a step of
    // 0.02 seconds would read as 2500 units per second.
    lastPosition_ = local;
    return;
  }
  const bool known = area.IsValid() && area.GetArea() != nullptr;
  Replace(MatrixFromQuatPosition(turned, local), known ? &area : nullptr, velocity_, false);
}

// Puts the mover on `area`, or on the closest area when that is null, and lets its motion carry on
// from there. A walker or jumper starts over as a new walker, or becomes idle after a halt.
void MoverImpl::Replace(const Matrix4& transform, const AreaHandle* area, const Vec3& velocity, bool clearFilterBits) {
  if (tune_.m_obstacleWhenStill != 0) ReleaseStillObstacle();
  const Vec3 position = TranslationOf(transform);
  AreaHandle placed;
  if (area != nullptr) {
    placed = *area;
  } else {
    Planner* planner = GetPlanner(space_);
    const PlannerFilter filter = clearFilterBits ? StandingFilterOf(tune_) : PlannerFilterOf(tune_);
    Area* found =
        planner != nullptr ? planner->FindClosestArea(position, static_cast<uint32_t>(tune_.m_layer), filter) : nullptr;
    if (found == nullptr) return;
    placed = AreaHandle::To(found, planner);
  }
  state_.surfer.Place(position, placed);
  if (Area* standing = AreaOfHandle(placed)) state_.facing.SetArea(*standing);
  state_.StartGroundProbe();
  if (kind_ == kMotionWalker || kind_ == kMotionJumper) {
    if (request_.kind == kRequestHalt) {
      SwitchToIdle();
    } else if (SwitchToWalker() != nullptr) {
      walker_->TakeOver(velocity, {transform.m[0][0], transform.m[0][1], transform.m[0][2]});
      int32_t on = -1;
      // If the new area lies on a path that is still usable, walking resumes there: on a path of
      // six areas, landing on the fourth hands over index 3. Otherwise the last goal is planned
      // anew, forced because the goal itself has not changed.
      if (path_ != nullptr && IsPathUsable()) {
        for (int32_t i = 0; i < path_->GetCount(); ++i) {
          if (path_->GetArea(i) == AreaOfHandle(placed)) {
            on = i;
            break;
          }
        }
      }
      if (on >= 0) {
        GoalOptions copy = goalOptions_;
        copy.Validate(tune_);
        HandOver({path_, on}, copy);
      } else {
        Plan(requestedGoal_, goalOptions_, true);
      }
    }
  } else {
    current_->SetTransform(transform, velocity, placed);
  }
  lastPosition_ = current_->GetPosition();
  state_.stuckTime = 0.0f;
  state_.stuckAnchor = lastPosition_;
  ClearFlag(kTurningToLinkFlag);
}

// Returns true when a request has to wait for the end of a jump or of the puppet state. Just a
// flag is set here, so callers must have stored the request in request_ before asking; a later
// request overwrites it.
bool MoverImpl::DeferWhileJumpingOrPuppet() {
  if (kind_ == kMotionJumper) {
    deferredByJump_ = true;
    return true;
  }
  if (kind_ == kMotionPuppet) {
    deferredByPuppet_ = true;
    return true;
  }
  return false;
}

}  // namespace bfx
