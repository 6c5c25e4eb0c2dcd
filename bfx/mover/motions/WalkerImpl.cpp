/*
 * Moves the walker between its states and tells the facing controller what each one needs.
 * FollowPath, TakeOver, Halt, Restart and FinishTurn choose a state and enter it through SetState,
 * which also carries the side effects. The mover's own facing mode in motion_ is only read here,
 * while the controller's current facing is written. A facing request that has to wait is kept in
 * facingPending_ until a stop, or in facingQueued_ until a final rotation ends. Steering targets
 * lie in the unfolded plane and go through ToSpace before they are compared with positions.
 */
#include "bfx/mover/motions/WalkerImpl.h"

#include <cmath>

#include "bfx/mover/core/MoverImpl.h"
#include "bfx/mover/motion/MotionState.h"
#include "bfx/mover/motions/WalkerConstants.h"
#include "bfx/mover/tune/MoverTune.h"
#include "bfx/navigator/repulsors/Repulsor.h"
#include "bfx/planner/corridor/UnwrappedPath.h"
#include "bfx/planner/geometry/ClosestPoint.h"
#include "bfx/planner/paths/AreaHandlePath.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/Space.h"
#include "bfx/runtime/system/SystemContext.h"

namespace bfx {

// state_ begins as kDoneMoving, so IsDone() already holds before the first TakeOver or FollowPath.
WalkerImpl::WalkerImpl(const Vec3& position, MotionState* state)
    : motion_(state), position_(position), target_(position), nextCorner_(position),
      shortcutAreas_(kCategoryMover),
      sources_(kCategoryMover),
      neighbours_(kCategoryMover) {}

WalkerImpl::~WalkerImpl() {
  delete corridor_;
  delete path_;
  shortcutAreas_.ClearAndFree();
  sources_.ClearAndFree();
  neighbours_.ClearAndFree();
  FreeAvoidanceData();
  if (motion_->repulsor != nullptr) motion_->repulsor->SetPassSide(0);
  ApplyFacing(motion_->facingMode, motion_->facingTarget);
}

const char* WalkerImpl::GetName() const {
  switch (state_) {
    case kDoneMoving:
      return "Walker: done_moving";
    case kInitialRotation:
      return "Walker: initial_rotation";
    case kPathMove:
      return "Walker: path_move";
    case kDecelToStop:
      return "Walker: decel_to_stop";
    case kFinalRotation:
      return "Walker: final_rotation";
  }
  return "Walker: none";
}

Matrix4 WalkerImpl::GetTransform() const { return motion_->TransformAt(position_); }

float WalkerImpl::MaxSpeed() const { return motion_->GetSpeedLimit(); }

// A fixed point or direction always calls for turning in place; the two walking modes do so only
// when the tune switch is off or Restart has forced it.
bool WalkerImpl::TurnInPlaceRequired() const {
  const int32_t mode = motion_->facingMode;
  return forceTurnInPlace_ != 0 || motion_->tune->m_faceVelocityWhenAligned == 0 ||
         (mode != FacingController::kModeAutomatic && mode != FacingController::kModeAlongVelocity);
}

Vec3 WalkerImpl::FacingModeDirection(int32_t mode, const Vec3& vector) const {
  const Vec3 at = motion_->surfer.GetPosition();
  switch (mode) {
    case FacingController::kModeFacePoint:
      return Vec3Normalize(vector - at);
    case FacingController::kModeFaceDirection:
      return Vec3Normalize(vector);
    default:
      return Vec3Normalize(ToSpace(target_) - at);
  }
}

Vec3 WalkerImpl::RotationFacing() const {
  const Vec3 at = motion_->surfer.GetPosition();
  if (state_ == kFinalRotation) {
    // The aim point is set out from position_ but seen from the surfer's position. With a unit
    // facing and a unit length of 1, a sideways gap of 1 between the two tilts the result by about
    // 6 degrees.
    const Vec3 ahead = position_ + goal_.finalFacing * (walker::kFacingReach * GetWorldScale());
    return Vec3Normalize(ahead - at);
  }
  return Vec3Normalize(ToSpace(target_) - at);
}

void WalkerImpl::ApplyFacing(int32_t mode, const Vec3& vector) {
  FacingController& facing = motion_->facing;
  if (mode == FacingController::kModeFacePoint) {
    facing.FacePoint(vector);
  } else if (mode == FacingController::kModeFaceDirection) {
    facing.FaceDirection(vector);
  } else {
    facing.SetMode(mode);
  }
}

// state_ keeps the old state until the last line, because the tests below compare where the walker
// comes from with where it goes.
void WalkerImpl::SetState(WalkState next) {
  FacingController& facing = motion_->facing;
  const int32_t mode = motion_->facingMode;
  // A fixed facing mode is left alone by these transitions; only the final rotation below
  // overrides it.
  if (mode == FacingController::kModeAutomatic || mode == FacingController::kModeAlongVelocity) {
    if (next == kPathMove) {
      facing.SetMode(mode);
    } else if (next == kDecelToStop) {
      const bool givenAtPassThrough =
          motion_->tune->m_goalApproachArc != 0 && options_.m_stopAtGoal == 0 && options_.m_useGivenFacing != 0;
      facing.FaceDirection(givenAtPassThrough ? goal_.finalFacing : facing.GetHeadingVector());
    } else if (next == kInitialRotation) {
      facing.FacePoint(ToSpace(target_));
    }
  }
  // A turn in place starts from rest whatever the facing mode.
  if (next == kInitialRotation) velocity_ = {0.0f, 0.0f, 0.0f};
  // Leaving the final rotation discards the queued request, so whoever wants it applied must do so
  // before calling SetState.
  if (state_ == kFinalRotation && next != kFinalRotation) facingQueued_ = FacingRequest{};
  if (next == kFinalRotation) facing.FaceDirection(goal_.finalFacing);
  if (next == kPathMove) {
    pathMoveTime_ = 0.0f;
    accelerating_ = 1;
    forceTurnInPlace_ = 0;
    // Setting off from a standstill restarts the distance count; going on from braking or from an
    // earlier path keeps it.
    if (state_ != kPathMove && state_ != kDecelToStop) {
      distanceTravelled_ = 0.0f;
      firstStep_ = 1;
    }
  }
  ResetOrbit();
  state_ = next;
}

void WalkerImpl::TakeOver(const Vec3& velocity, const Vec3& facing) {
  velocity_ = velocity;
  motion_->facing.SetHeadingFromForward(facing);
  RefreshPosition();
  // A speed that one thirtieth of a second of braking would use up counts as rest: with
  // m_startStopAcc at 3, anything up to 0.1 becomes exactly zero, which the IsZero test at the end
  // relies on.
  if (Vec3Length(velocity_) <= motion_->tune->m_startStopAcc / walker::kStepsPerSecond) velocity_ = {0.0f, 0.0f, 0.0f};
  if (motion_->groundProbe != nullptr) motion_->StartGroundProbe();
  ForgetPath();
  restartAfterStop_ = 0;
  facingPending_ = FacingRequest{};
  facingQueued_ = FacingRequest{};
  // Without a path the walker aims where it stands, so nothing draws its facing away.
  goal_.a = goal_.b = target_ = nextCorner_ = motion_->surfer.GetPosition();
  SetState(!walker::IsZero(velocity_) ? kDecelToStop : kDoneMoving);
}

void WalkerImpl::FollowPath(const PathCursor& begin, const PathCursor& end, const GoalShape& shape,
                            const GoalOptions& options) {
  AreaList areas(kCategoryPaths);
  // An end on another path means walking to the last area of begin.path. On the same path, begin 2
  // and end 5 copy four areas, which become 0 to 3 of the walker's own path.
  const int32_t last = end.path == begin.path ? end.index : begin.path->GetCount() - 1;
  for (int32_t i = begin.index; i <= last && i < begin.path->GetCount(); ++i) areas.Push(begin.path->GetArea(i));
  ReplacePath(new (kCategoryPaths) AreaHandlePath(areas));

  goal_ = shape;
  options_ = options;
  if (path_->GetCount() > 0) {
    if (Area* goalArea = path_->GetArea(path_->GetCount() - 1)) {
      // The goal's ends are pulled onto the last area; if that area no longer resolves, they stay
      // as given.
      ClosestPointOnArea(&goal_.a, *goalArea, shape.a, nullptr);
      ClosestPointOnArea(&goal_.b, *goalArea, shape.b, nullptr);
    }
  }
  cornersDirty_ = 1;
  shortcutAreas_.Clear();
  pathPosition_ = pathStart_;
  RebuildCorridor();
  approachArc_ = goal_.hasFinalFacing != 0 && options_.m_stopAtGoal == 0 ? 1 : 0;

  RefreshTarget();
  // Measured in degrees after RefreshTarget, since the walking modes face target_.
  const float angle =
      std::fabs(motion_->facing.GetTurnError(FacingModeDirection(motion_->facingMode, motion_->facingTarget))) *
      walker::kRadiansToDegrees;
  GatherNeighbours();
  ResetStuckTime();
  EmptyNeighbours();

  const bool turnInPlace = TurnInPlaceRequired();
  if (goal_.strafe != 0) {
    SetState(kPathMove);
    // Comes after SetState, which would otherwise put the controller back into a walking mode.
    motion_->facing.FaceDirection(options_.m_useGivenFacing != 0 ? options_.m_givenFacing
                                                                : motion_->facing.GetHeadingVector());
  } else if (state_ == kDoneMoving || state_ == kInitialRotation || state_ == kFinalRotation) {
    // From rest the walker compares with m_turnInPlaceAngle: at a limit of 45, an angle of 60
    // turns first and one of 30 walks at once. A moving walker is held to m_restartAngle instead
    // and has to brake first.
    SetState(turnInPlace && angle > motion_->tune->m_turnInPlaceAngle ? kInitialRotation : kPathMove);
  } else if (turnInPlace && angle > motion_->tune->m_restartAngle) {
    restartAfterStop_ = 1;
    SetState(kDecelToStop);
  } else {
    SetState(kPathMove);
  }
  halted_ = 0;
  orbit_.radius = 0.0f;
  orbit_.side = 0.0f;
  orbit_.lastMeasure = -1.0f;
}

// An immediate halt holds the present heading and returns before dropFinalFacing is looked at.
// Otherwise a walker that is turning to set off or walking brakes, while a final rotation runs on
// unless its facing is dropped.
void WalkerImpl::Halt(const HaltRequest& request) {
  if (request.immediate != 0) {
    halted_ = 1;
    velocity_ = {0.0f, 0.0f, 0.0f};
    SetState(kDoneMoving);
    motion_->facing.FaceDirection(motion_->facing.GetHeadingVector());
    return;
  }
  if (state_ == kInitialRotation || state_ == kPathMove) SetState(kDecelToStop);
  if (request.dropFinalFacing != 0) {
    approachArc_ = 0;
    goal_.hasFinalFacing = 0;
    if (state_ == kFinalRotation) SetState(kDecelToStop);
  }
}

void WalkerImpl::Restart() {
  // Makes TurnInPlaceRequired() true in any facing mode until SetState enters kPathMove and clears
  // it.
  forceTurnInPlace_ = 1;
  restartAfterStop_ = 1;
  facingPending_ = FacingRequest{};
  SetState(kDecelToStop);
}

void WalkerImpl::FaceFree() { RequestFacing(FacingController::kModeAutomatic, {}); }
void WalkerImpl::FaceAlongPath() { RequestFacing(FacingController::kModeAlongVelocity, {}); }
void WalkerImpl::FacePoint(const Vec3& point) { RequestFacing(FacingController::kModeFacePoint, point); }
void WalkerImpl::FaceDirection(const Vec3& direction) {
  RequestFacing(FacingController::kModeFaceDirection, direction);
}

// Applies the request at once unless the walker is in its final rotation, or is walking above a
// tenth of its top speed and would have to turn past m_restartAngle. At a top speed of 4, that
// check starts above 0.4.
void WalkerImpl::RequestFacing(int32_t mode, const Vec3& vector) {
  if (state_ == kFinalRotation) {
    facingQueued_ = {1, mode, vector};
    return;
  }
  if (state_ == kPathMove && Vec3Length(velocity_) > walker::kTurnSpeedShare * MaxSpeed()) {
    const Vec3 forward = Vec3Normalize(motion_->facing.GetHeadingVector());
    // The clamp keeps rounding from pushing the dot product past 1, where acos gives NaN and the
    // comparison below would fail.
    const float apart =
        std::acos(Clamp(Dot(forward, FacingModeDirection(mode, vector)), -1.0f, 1.0f)) * walker::kRadiansToDegrees;
    if (apart > motion_->tune->m_restartAngle) {
      facingPending_ = {1, mode, vector};
      restartAfterStop_ = 1;
      SetState(kDecelToStop);
      return;
    }
  }
  ApplyFacing(mode, vector);
}

// A null `out` makes this a plain test for a turn in place, as FinishTurn uses it.
bool WalkerImpl::GetSteering(SteeringRecord* out) const {
  if (state_ != kInitialRotation && state_ != kFinalRotation) return false;
  if (out == nullptr) return true;
  const Vec3 wanted = RotationFacing();
  const float angle = motion_->facing.GetTurnError(wanted);
  // The sign is opposite to the controller's turn error: 0.5 radians is reported as about -28.6
  // degrees, taking about 0.16 s at 180 degrees per second.
  out->turnAngle = -walker::kRadiansToDegrees * angle;
  out->turnTime = std::fabs(angle) / (motion_->tune->m_maxTurnRate * walker::kDegreesToRadians);
  out->facing = TransformDirection(wanted, motion_->space->GetSpaceToWorld());
  return true;
}

int32_t WalkerImpl::FinishTurn(const Vec3* direction) {
  const WalkState was = state_;
  if (!GetSteering(nullptr)) return was;
  motion_->facing.SetHeadingFromForward(direction != nullptr ? *direction : RotationFacing());
  if (was == kInitialRotation) {
    SetState(kPathMove);
  } else {
    // Applied before SetState, which empties the queue on leaving the final rotation.
    if (facingQueued_.set != 0) ApplyFacing(facingQueued_.mode, facingQueued_.vector);
    facingQueued_ = FacingRequest{};
    halted_ = 1;
    SetState(kDoneMoving);
  }
  return was;
}

// In the other states *motion is left untouched, so the caller's value stands.
void WalkerImpl::GetAvoidanceClass(int32_t* motion) const {
  if (state_ == kPathMove || state_ == kDecelToStop) *motion = kRepulsorFree;
}

bool WalkerImpl::IsPathStale() const { return path_ != nullptr && !path_->IsValid(); }

void WalkerImpl::DropPath() {
  delete path_;
  path_ = nullptr;
  // The cursors let go of the path together with it, so none points at freed memory.
  pathStart_.path = pathEnd_.path = pathPosition_.path = nullptr;
}

int32_t WalkerImpl::GetFlockGroup() const { return motion_->flockGroup; }

uint32_t WalkerImpl::GetRepulsionClass() const { return motion_->tune->m_repulsionClass; }

}  // namespace bfx
