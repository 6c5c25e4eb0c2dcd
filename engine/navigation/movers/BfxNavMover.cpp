/*
 * Drives one middleware mover on the game's behalf: settings become a tune, goto requests become
 * goal options, and the mover's state is read back in engine types. The wrapper owns the mover and
 * keeps the tune it was born with, from which PushTune rebuilds the full tune whenever the
 * settings, the run state or the desired speed change. Jumps pass through two stages that the link
 * queries keep apart, first waiting at the link and then crossing it. Methods that work with the
 * default space, or that combine several mover calls into one placement, hold the middleware lock
 * throughout.
 */
#include "engine/navigation/movers/BfxNavMover.h"

#include "bfx/mover/core/MoverImpl.h"
#include "bfx/mover/tune/GoalOptions.h"
#include "bfx/runtime/geometry/Transform.h"
#include "bfx/runtime/resources/PlacementRecord.h"
#include "bfx/runtime/system/MiddlewareLock.h"
#include "bfx/runtime/system/Simulation.h"
#include "bfx/runtime/system/Space.h"
#include "engine/navigation/NavGameCalls.h"
#include "engine/navigation/NavVectors.h"

namespace zyn {
namespace {

/// A placement nearer than this (squared) to where the mover stands moves nothing, so an
/// instance that follows its mover does not re-seat it every frame.
constexpr float kSamePlaceSquared = 1.0e-4f;
/// Style values: acceleration, then deceleration.
constexpr uint32_t kStyleAcceleration = 0;
// Index into the style values; PushTune hands this one to the start and stop acceleration.
constexpr uint32_t kStyleDeceleration = 1;
/// The mover reports at most this many of its next corners.
constexpr uint32_t kMostCorners = 2;

float SquaredDistance(const bfx::Vec3& a, const bfx::Vec3& b) {
  const bfx::Vec3 d = a - b;
  return bfx::Dot(d, d);
}

/// The engine's forward and up as the middleware's orientation.
bfx::Quaternion NavOrientation(const Vector3& forward, const Vector3& up) {
  return bfx::LookRotation(ToVec3(forward), ToVec3(up));
}

// Zero, negative and NaN values leave the field as it was, which is how an unset setting keeps its
// default.
void SetWhenPositive(float value, float* field) {
  if (value > 0.0f) *field = value;
}

bfx::GoalOptions OptionsOf(const NavGotoRequest& request) {
  bfx::GoalOptions options;
  // Without a positive stop distance the middleware's default stays, whereas the desired distance
  // below is always written, as 0 when unset.
  if (request.stopDistance > 0.0f) options.m_allowedToStopDist = request.stopDistance;
  options.m_desiredStopDist = request.desiredStopDistance > 0.0f ? request.desiredStopDistance : 0.0f;
  options.m_stopAtGoal = request.stopAtGoal ? 1 : 0;
  if (request.hasFacing) {
    // The request's facing is a point, while the option wants a direction from the goal: goal
    // (100, 0, 0) and facing (100, 50, 0) give (0, 50, 0). A point on the goal itself gives no
    // direction, so it is left out.
    const bfx::Vec3 toward = ToVec3(request.facing) - ToVec3(request.goal);
    if (bfx::Dot(toward, toward) > 0.0f) {
      options.m_useGivenFacing = 1;
      options.m_givenFacing = toward;
    }
  }
  return options;
}

/// How far along the jump from take-off to landing the mover stands, 0 to 1.
float JumpParameter(const bfx::JumpInfo& jump, const bfx::Vec3& at) {
  const bfx::Vec3 span = jump.landing - jump.takeOff;
  const float length = bfx::Dot(span, span);
  // Written as a negation so that NaN is caught along with a zero span, before the division.
  if (!(length > 0.0f)) return 0.0f;
  // Projection onto the span: from x = 0 to x = 200, a mover at x = 50 gives 10000 / 40000 = 0.25.
  // Positions before take-off or past the landing are clamped.
  const float t = bfx::Dot(at - jump.takeOff, span) / length;
  return t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
}

void FillLink(const bfx::JumpInfo& jump, float parameter, NavLinkReport* out) {
  out->link = jump.link;
  out->start = FromVec3(jump.takeOff);
  out->end = FromVec3(jump.landing);
  out->parameter = parameter;
}

}  // namespace

std::unique_ptr<NavMover> BfxNavMover::Create(const NavMoverSettings& settings, const Vector3& position,
                                              const bfx::AreaHandle& area) {
  const bfx::MiddlewareLock lock;
  if (bfx::GetDefaultSpace() == nullptr) return nullptr;
  const bfx::MoverTune tune;
  bfx::MoverImpl* mover = bfx::CreateMover(ToVec3(position), bfx::kIdentityQuaternion, tune, 0);
  if (mover == nullptr) return nullptr;
  // Creation takes a position but no area, so a known area is given through a teleport at rest to
  // the same place.
  if (area.IsValid()) mover->Teleport(ToVec3(position), bfx::kIdentityQuaternion, {0.0f, 0.0f, 0.0f}, area);
  return std::make_unique<BfxNavMover>(mover, settings);
}

BfxNavMover::BfxNavMover(bfx::MoverImpl* mover, const NavMoverSettings& settings) : mover_(mover), settings_(settings) {
  // Has to be read before the first push, while the mover still carries its original tune.
  mover_->GetTune(&baseTune_);
  PushTune();
}

BfxNavMover::~BfxNavMover() {
  const bfx::MiddlewareLock lock;
  delete mover_;
}

void BfxNavMover::PushTune() {
  // Starting from the base each time lets a setting be withdrawn: a turn rate of 180 followed by 0
  // returns to the default instead of staying at 180.
  bfx::MoverTune tune = baseTune_;
  // A positive desired speed overrides both gaits; otherwise running picks entry 1 and walking
  // entry 0.
  const float speed = desiredSpeed_ > 0.0f ? desiredSpeed_ : settings_.speeds[running_ ? 1 : 0];
  SetWhenPositive(speed, &tune.m_maxSpeed);
  SetWhenPositive(settings_.turnRate, &tune.m_maxTurnRate);
  SetWhenPositive(settings_.radius, &tune.m_radius);
  SetWhenPositive(settings_.style[kStyleAcceleration], &tune.m_cruiseAcc);
  SetWhenPositive(settings_.style[kStyleDeceleration], &tune.m_startStopAcc);
  SetWhenPositive(settings_.pathSharingPenalty, &tune.m_pathSharingPenalty);
  tune.m_layer = settings_.planLayer;
  tune.m_clientMotion = settings_.clientMotion ? 1 : 0;
  tune.m_keepUpright = settings_.keepUpright ? 1 : 0;
  mover_->SetTune(tune);
}

void BfxNavMover::SetSettings(const NavMoverSettings& settings) {
  settings_ = settings;
  PushTune();
}

void BfxNavMover::SetSpeedScale(float scale) { mover_->SetSpeedScale(scale); }

void BfxNavMover::SetFlockGroup(int32_t group) { mover_->SetFlockGroup(group); }

void BfxNavMover::Goto(const NavGotoRequest& request) {
  // The gait's speed is in the tune before the goal is queued, and an unchanged gait costs no
  // push.
  if (request.run != running_) {
    running_ = request.run;
    PushTune();
  }
  // Marks that a goal was given; HasReachedGoal and GetGoal answer false while this is 0.
  ++requestId_;
  mover_->QueueGotoPos(ToVec3(request.goal), OptionsOf(request), false);
}

void BfxNavMover::SetPaused(bool paused) { mover_->SetFrozen(paused); }

bool BfxNavMover::IsPaused() const { return mover_->IsFrozen(); }

void BfxNavMover::SetDesiredSpeed(float speed) {
  // Callers may repeat the same speed without a new tune being pushed. Setting 0 goes back to the
  // walk or run speed.
  if (speed == desiredSpeed_) return;
  desiredSpeed_ = speed;
  PushTune();
}

void BfxNavMover::RequestStop(uint8_t option) { mover_->Halt(option != 0); }

Vector3 BfxNavMover::GetVelocity() const { return FromVec3(mover_->GetVelocity()); }

Vector3 BfxNavMover::GetPosition() const { return FromVec3(mover_->GetPosition()); }

Quaternion BfxNavMover::GetOrientation() const {
  bfx::PlacementRecord placement;
  placement.orientation = mover_->GetOrientation();
  Quaternion out;
  PlacementToQuaternion(&out, placement);
  return out;
}

void BfxNavMover::GetDesiredMotion(Vector3* velocity, float* turnRateDegrees) const {
  bfx::MotionSample sample;
  mover_->GetDrivenMotion(&sample);
  *velocity = FromVec3(sample.velocity);
  *turnRateDegrees = sample.turnRate;
}

void BfxNavMover::SetActualMotion(const Vector3& velocity, float turnRateDegrees) {
  mover_->SetDrivenMotion(ToVec3(velocity), turnRateDegrees);
}

void BfxNavMover::SetDesiredDirection(const Vector3& direction) { mover_->FaceDirection(ToVec3(direction)); }

void BfxNavMover::GetCurrentArea(bfx::AreaHandle* out) const { mover_->GetCurrentArea(out); }

void BfxNavMover::Teleport(const Vector3& position, const Vector3& forward, const Vector3& up, const Vector3& velocity,
                           const bfx::AreaHandle& area) {
  mover_->Teleport(ToVec3(position), NavOrientation(forward, up), ToVec3(velocity), area);
  // A standing mover keeps its own heading through a teleport: it is turned as well.
  SetFacing(forward);
}

void BfxNavMover::Move(const Vector3& direction, float speed, uint32_t) {
  mover_->MoveInDirection(ToVec3(direction), speed, bfx::MoveInDirectionFlags{});
}

void BfxNavMover::SetFacing(const Vector3& forward) {
  const bfx::MiddlewareLock lock;
  const bfx::Space* space = bfx::GetDefaultSpace();
  if (space == nullptr) return;
  // The facing heading is kept in the space's own frame, so the world direction is converted
  // first.
  const bfx::Vec3 local = bfx::TransformDirection(ToVec3(forward), space->GetWorldToSpace());
  mover_->GetMotionState().facing.SetHeadingFromForward(local);
}

void BfxNavMover::SetOrientedMovement(bool on) {
  if (on)
    mover_->FaceAlongPath();
  else
    mover_->FaceFree();
}

void BfxNavMover::FacePoint(const Vector3& point) {
  facingPoint_ = point;
  mover_->FacePoint(ToVec3(point));
}

void BfxNavMover::SetOrientation(const Vector3& forward, const Vector3& up) {
  const bfx::MiddlewareLock lock;
  // Position and velocity are handed back unchanged, so only the orientation is new. SetFacing
  // takes the lock again while it is held here, so the lock must allow nesting on one thread.
  mover_->Teleport(mover_->GetPosition(), NavOrientation(forward, up), mover_->GetVelocity(), bfx::AreaHandle());
  SetFacing(forward);
}

void BfxNavMover::SetPosition(const Vector3& position) {
  const bfx::MiddlewareLock lock;
  const bfx::Vec3 to = ToVec3(position);
  // The limit is 0.01 units: a shift of 0.005 squares to 0.000025 and is ignored, one of 0.02
  // squares to 0.0004 and teleports.
  if (SquaredDistance(to, mover_->GetPosition()) <= kSamePlaceSquared) return;
  mover_->Teleport(to, mover_->GetOrientation(), mover_->GetVelocity(), bfx::AreaHandle());
}

void BfxNavMover::SetHold(bool hold) { mover_->HoldJump(hold); }

void BfxNavMover::ResumeJump() { mover_->ReleaseJump(); }

Vector3 BfxNavMover::Project(const Vector3& point) const { return FromVec3(mover_->GetClosestPos(ToVec3(point))); }

Vector3 BfxNavMover::NearestNavigablePoint(const Vector3& point) const { return Project(point); }

bool BfxNavMover::HasReachedGoal() const {
  // Being at the goal counts only while the current request is still a goto, so a mover given some
  // other kind of request does not report arrival.
  return requestId_ > 0 && mover_->GetGoalRequest().kind == bfx::kRequestGoto && mover_->IsAtGoal();
}

bool BfxNavMover::GetGoal(Vector3* out) const {
  bfx::Vec3 goal;
  if (requestId_ == 0 || !mover_->GetGoalPosition(&goal)) return false;
  *out = FromVec3(goal);
  return true;
}

bool BfxNavMover::IsBlocked() const { return mover_->IsStuck(); }

bool BfxNavMover::IsTraversing() const {
  // A mover waiting at a link is not yet crossing it; that stage belongs to HasPendingLink.
  return mover_->GetMotionKind() == bfx::kMotionJumper && !mover_->IsJumpWaiting(nullptr);
}

bool BfxNavMover::GetTurnRequest(float* degrees) const {
  bfx::SteeringRecord steering;
  // When no turn in place is called for, the caller's angle is left untouched.
  if (!mover_->TurnInPlace(&steering, mover_->GetVelocity())) return false;
  *degrees = steering.turnAngle;
  return true;
}

bool BfxNavMover::HasPendingLink() const { return mover_->IsJumpWaiting(nullptr); }

bool BfxNavMover::GetPendingLink(NavLinkReport* out) const {
  bfx::JumpInfo jump;
  if (!mover_->IsJumpWaiting(&jump)) return false;
  // The crossing has not begun, so its progress is 0.
  FillLink(jump, 0.0f, out);
  return true;
}

bool BfxNavMover::GetTraversedLink(NavLinkReport* out) const {
  bfx::JumpInfo jump;
  // Checked in this order so that a jump still waiting is not reported as being crossed.
  if (!IsTraversing() || !mover_->GetJumpInfo(&jump, nullptr)) return false;
  FillLink(jump, JumpParameter(jump, mover_->GetPosition()), out);
  return true;
}

bool BfxNavMover::IsActive() const {
  const bfx::MotionKind kind = mover_->GetMotionKind();
  // Only walking and locomotion count as active; a mover in a jump does not, even though it moves.
  return !mover_->IsFrozen() && !mover_->IsLost() && (kind == bfx::kMotionWalker || kind == bfx::kMotionLocomoter);
}

bool BfxNavMover::IsTurning() const { return mover_->GetSteering(nullptr); }

bool BfxNavMover::IsWaiting() const { return mover_->IsJumpWaiting(nullptr); }

uint32_t BfxNavMover::GetCorners(Vector3* out, uint32_t capacity) const {
  bfx::MoverCorner corners[kMostCorners];
  // The caller's array bounds the request: a capacity of 5 asks for 2 corners, a capacity of 1 for
  // 1.
  const int32_t wanted = static_cast<int32_t>(capacity < kMostCorners ? capacity : kMostCorners);
  const int32_t count = mover_->GetWaypoints(wanted, corners);
  for (int32_t i = 0; i < count; ++i) out[i] = FromVec3(corners[i].position);
  // A negative count skips the loop above and must not reach the unsigned cast, where it would
  // become huge.
  return count > 0 ? static_cast<uint32_t>(count) : 0u;
}

int32_t BfxNavMover::GetFacingMode() const { return mover_->GetFacingMode(); }

float BfxNavMover::GetSpeed() const { return bfx::Vec3Length(mover_->GetVelocity()); }

float BfxNavMover::GetReferenceSpeed() const {
  bfx::MoverTune tune;
  // Read back from the mover, so the answer holds the default when no positive speed was set.
  mover_->GetTune(&tune);
  return tune.m_maxSpeed;
}

}  // namespace zyn
