// The walker's integration step: velocity and position, rest and the walk state's changes
// that follow from them, turning, the game's driven velocity under client motion, and what
// the walker does when the surfer meets walls.
#include <cmath>

#include "bfx/mover/core/MoverSpaceComponent.h"
#include "bfx/mover/motion/GroundProbe.h"
#include "bfx/mover/motion/MotionState.h"
#include "bfx/mover/motions/WalkerConstants.h"
#include "bfx/mover/motions/WalkerImpl.h"
#include "bfx/mover/tune/MoverTune.h"
#include "bfx/navigator/repulsors/Repulsor.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/system/SystemContext.h"

namespace bfx {
namespace {

// True when v lies between a and b and has a positive part along both. With a = (1, 0) and b = (1,
// 1), v = (1, -0.1) has both positive parts but lies outside a, so the cross products point
// opposite ways and the test fails.
bool PassesWedge(const Vec3& v, const Vec3& a, const Vec3& b) {
  return Dot(v, a) > 0.0f && Dot(v, b) > 0.0f && Dot(Cross(v, b), Cross(a, v)) >= 0.0f;
}

}  // namespace

void WalkerImpl::RefreshPosition() { position_ = motion_->GetReportedPosition(); }

// Averages the last two driven samples, which evens out a jump between frames: 2 and 4 give 3. The
// flag keeps it from being worked out again until a new sample arrives.
void WalkerImpl::RefreshDrivenAverage() {
  if (drivenFresh_ == 0) return;
  drivenAverage_ = (drivenSamples_[0] + drivenSamples_[1]) * 0.5f;
  drivenFresh_ = 0;
}

Vec3 WalkerImpl::ActualVelocity() {
  if (motion_->tune->m_clientMotion == 0) return velocity_;
  RefreshDrivenAverage();
  return drivenAverage_;
}

float WalkerImpl::ActualSpeed() { return Vec3Length(ActualVelocity()); }

void WalkerImpl::SetDrivenVelocity(const Vec3& velocity) {
  const Vec3 normal = motion_->surfer.GetNormal();
  // Drops the part along the surface normal, then below, on an edge, the part that runs into the
  // wall. Motion along the wall or away from it is kept.
  Vec3 v = velocity - normal * Dot(velocity, normal);
  if (motion_->surfer.IsOnEdge()) {
    Vec3 wall;
    motion_->surfer.GetEdgeNormal(&wall);
    const float into = Dot(v, wall);
    if (into > 0.0f) v = v - wall * into;
  }
  drivenVelocity_ = v;
  drivenSamples_[drivenSlot_] = v;
  // Flips between 0 and 1, so the newest sample overwrites the older of the two.
  drivenSlot_ ^= 1;
  drivenFresh_ = 1;
}

bool WalkerImpl::FinalRotationPending() const {
  if (goal_.hasFinalFacing == 0) return false;
  // The tolerance is in degrees, so the turn error is converted before the comparison.
  const float off = std::fabs(motion_->facing.GetTurnError(goal_.finalFacing)) * walker::kRadiansToDegrees;
  return off > goal_.finalFacingTolerance;
}

// Slow motion counts as rest. Under client motion a walker pressed against an edge may still
// report speed, so there it also rests when its recent positions barely spread.
bool WalkerImpl::IsAtRest() {
  const float speed = ActualSpeed();
  if (speed < walker::kRestSpeedShare * MaxSpeed() || speed <= walker::kRestSpeedUnits * GetWorldScale()) return true;
  // The history must be full, since unfilled slots would distort the box.
  if (motion_->tune->m_clientMotion == 0 || !motion_->surfer.IsOnEdge() || historyCount_ < kHistorySize) return false;
  Vec3 low = history_[0];
  Vec3 high = history_[0];
  for (const Vec3& at : history_) {
    low = Vec3Min(low, at);
    high = Vec3Max(high, at);
  }
  // Half the diagonal of the box round the positions: sides of 0.06 and 0.08 give 0.05.
  return Vec3Length(high - low) * 0.5f < walker::kPinnedRadiusShare * motion_->tune->m_radius;
}

void WalkerImpl::Update(float dt) {
  const MoverTune& tune = *motion_->tune;
  if (orbit_.sense != 0.0f) {
    Vec3 apart = nextCorner_ - LocalPosition();
    // A negative closest approach means none is measured yet. ArrivalCheck reads this value to
    // tell when an orbit has passed the goal.
    apart.z = 0.0f;
    const float distance = Vec3Length(apart);
    if (orbit_.closestApproach < 0.0f || distance < orbit_.closestApproach) orbit_.closestApproach = distance;
  }
  const Vec3 before = position_;
  const Vec3 oldVelocity = velocity_;
  velocity_ = velocity_ + steeringAcc_ * dt;
  const Vec3 normal = motion_->surfer.GetNormal();
  // Taken out after the acceleration is added, so the velocity stays in the surface even if the
  // steering does not.
  velocity_ = velocity_ - normal * Dot(velocity_, normal);
  const float cap = tune.m_maxSpeed * motion_->speedScale * tune.m_speedLimitScale;
  const float speed = Vec3Length(velocity_);
  if (speed > cap) velocity_ = velocity_ * (cap / speed);

  // Once at rest, a waiting restart takes precedence over the final rotation, and only a walker
  // with neither is done. The pending facing is applied first, so it is in force before the next
  // state begins.
  if (state_ == kDecelToStop && IsAtRest()) {
    if (facingPending_.set != 0) ApplyFacing(facingPending_.mode, facingPending_.vector);
    facingPending_ = FacingRequest{};
    if (restartAfterStop_ != 0) {
      restartAfterStop_ = 0;
      SetState(TurnInPlaceRequired() ? kInitialRotation : kPathMove);
    } else if (FinalRotationPending()) {
      SetState(kFinalRotation);
    } else {
      halted_ = 1;
      SetState(kDoneMoving);
    }
  }
  // Checked before the move, so a walker that has arrived changes state first, and again after it,
  // at the new position.
  ArrivalCheck(finalLeg_ != 0, false);

  const bool client = tune.m_clientMotion != 0;
  if (state_ == kPathMove || state_ == kDecelToStop || (client && state_ == kInitialRotation)) {
    // The mean of the old and new velocity gives the exact path under constant acceleration: from
    // 2 to 4 over 0.1 seconds the walker moves 0.3. Under client motion the driven velocity is
    // used instead.
    motion_->surfer.Move(client ? ActualVelocity() : (oldVelocity + velocity_) * 0.5f, dt);
  }
  historyIndex_ = (historyIndex_ + 1) % kHistorySize;
  history_[historyIndex_] = motion_->surfer.GetPosition();
  if (historyCount_ < kHistorySize) ++historyCount_;
  ArrivalCheck(finalLeg_ != 0, false);

  if (state_ == kPathMove && accelerating_ != 0) {
    pathMoveTime_ += dt;
    // The start-up phase ends on speed or on time, so a walker that is held back does not stay in
    // it.
    if (Vec3Length(velocity_) > walker::kCruiseSpeedShare * MaxSpeed() || pathMoveTime_ > walker::kAccelerationTime) {
      accelerating_ = 0;
    }
  }
  // Cleared only after both arrival checks, which it holds off during the first step.
  if (state_ == kPathMove) firstStep_ = 0;
  motion_->StepGroundProbe(dt);
  cornersDirty_ = 1;

  Turn(dt);
  RefreshPosition();
  // Needs the refreshed position_, so it must follow RefreshPosition.
  distanceTravelled_ += Vec3Length(position_ - before);
  RefreshDrivenAverage();
  if (motion_->repulsor != nullptr) motion_->repulsor->SetPassSide(0);
}

void WalkerImpl::Turn(float dt) {
  const bool client = motion_->tune->m_clientMotion != 0;
  const Vec3 moving = client ? drivenAverage_ : velocity_;
  motion_->facing.Step(motion_->surfer.GetPosition(), moving, dt, ToSpace(target_),
                       MoverSpaceComponent::FrameTimeOf(motion_->space));
  if (state_ != kInitialRotation && state_ != kFinalRotation) return;
  // Turning on the spot is not being stuck, so the time does not build up here.
  motion_->stuckTime = 0.0f;
  const bool aligned = std::fabs(motion_->facing.GetTurnError(RotationFacing())) < walker::kAlignedAngle;
  if (!aligned) return;
  if (state_ == kInitialRotation) {
    SetState(kPathMove);
    return;
  }
  if (facingQueued_.set != 0) ApplyFacing(facingQueued_.mode, facingQueued_.vector);
  facingQueued_ = FacingRequest{};
  halted_ = 1;
  SetState(kDoneMoving);
}

// Removes only the part of the velocity along the normal, so the walker can slide on. If almost
// nothing is left on a walker with m_faceVelocityWhenAligned set, it restarts.
void WalkerImpl::OnBlocked(const Vec3& normal) {
  const Vec3 a = Vec3Normalize(normal);
  const float into = Dot(velocity_, a);
  if (into > 0.0f) velocity_ = velocity_ - a * into;
  if (motion_->tune->m_faceVelocityWhenAligned != 0 && state_ == kPathMove &&
      Vec3Length(velocity_) < walker::kBlockedSpeedUnits * GetWorldScale()) {
    Restart();
  }
}

void WalkerImpl::OnCornerBlocked(const Vec3& first, const Vec3& second) {
  if (!walker::IsZero(velocity_) && !PassesWedge(velocity_, first, second)) velocity_ = {0.0f, 0.0f, 0.0f};
  if (state_ != kPathMove) return;
  const int32_t mode = motion_->facing.GetMode();
  // In these modes the heading is set by a point or direction rather than by the motion, so a
  // heading outside the wedge is no reason to restart.
  if (mode == FacingController::kModeFacePoint || mode == FacingController::kModeFaceDirection) return;
  if (!PassesWedge(motion_->facing.GetHeadingVector(), first, second)) Restart();
}

}  // namespace bfx
