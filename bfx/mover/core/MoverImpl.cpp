/*
 * Runs the life of a mover: creates it on the mesh, steps it, swaps the motion that moves it and
 * answers the game's queries. One motion at a time is owned through current_, while state_ holds
 * the surface position, facing and repulsor that outlive a switch. In a step, Advance performs a
 * waiting goto and updates the motion and the goals, and Finish then measures the velocity from
 * the distance covered. A mover with no area near it is lost and its motion is not updated until
 * RunAreaTest finds one.
 */
#include "bfx/mover/core/MoverImpl.h"

#include <cmath>
#include <new>

#include "bfx/mover/core/MovementInstance.h"
#include "bfx/mover/core/MoverSpaceComponent.h"
#include "bfx/mover/motions/IdleImpl.h"
#include "bfx/mover/motions/LocomoterImpl.h"
#include "bfx/mover/motions/PuppetImpl.h"
#include "bfx/mover/motions/WalkerImpl.h"
#include "bfx/mover/tune/PlannerFilter.h"
#include "bfx/navigator/components/NavigatorInstance.h"
#include "bfx/navigator/repulsors/Repulsor.h"
#include "bfx/planner/geometry/ClosestPoint.h"
#include "bfx/planner/planner/Planner.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/handles/ResourceHandle.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/MiddlewareLock.h"
#include "bfx/runtime/system/Simulation.h"
#include "bfx/runtime/system/Space.h"
#include "bfx/runtime/system/SystemContext.h"
#include "bfx/runtime/timers/TimerManager.h"
#include "bfx/runtime/timers/TimerRegistration.h"

namespace bfx {
namespace {

constexpr float kRadiansToDegrees = 57.29577791868205f;
constexpr float kDegreesToRadians = 0.017453292519943295f;
// A repulsor reaches at least this many unit lengths, or this many of its radii.
constexpr float kInfluenceReach = 10.0f;
// A standing motion moving slower than this share of its top speed may turn in place ...
constexpr float kStillSpeedShare = 0.01f;
// ... when it turns faster than this share of its top turn rate.
constexpr float kTurningRateShare = 0.05f;
// The facing of a turn in place is taken toward a point this many unit lengths ahead.
constexpr float kFacingReach = 10.0f;

Area* AreaOf(const AreaHandle& handle) { return static_cast<Area*>(handle.GetArea()); }

// Answers what the mover counts as for avoidance. A lost or frozen mover, or one without an area,
// does not react to others and is reported as fixed; otherwise the motion decides.
void ClassCallback(void* userData, RepulsorPairState* state) {
  auto* mover = static_cast<MoverImpl*>(userData);
  AreaHandle area;
  mover->GetCurrentArea(&area);
  if (!area.IsValid() || mover->IsLost() || mover->IsFrozen()) {
    state->state = kRepulsorFixed;
    return;
  }
  mover->GetMotion()->GetAvoidanceClass(&state->state);
}

// A push goes through the surfer instead of being added to a position, and is ignored while there
// is no valid area to move on.
void PushCallback(void* userData, const Vec3& displacement, float factor) {
  MotionState& state = static_cast<MoverImpl*>(userData)->GetMotionState();
  if (state.surfer.GetArea().IsValid()) state.surfer.Move(displacement, factor);
}

// A jumper or puppet is not where the surfer is, so its repulsor's stored position is given, which
// SyncRepulsor takes from the motion.
void PositionCallback(Vec3* out, void* userData) {
  auto* mover = static_cast<MoverImpl*>(userData);
  const MotionKind kind = mover->GetMotionKind();
  if ((kind == kMotionJumper || kind == kMotionPuppet) && mover->GetRepulsor() != nullptr) {
    *out = mover->GetRepulsor()->GetStoredPosition();
  } else {
    *out = mover->GetMotionState().surfer.GetPosition();
  }
}

MoverTune ValidatedCopy(MoverTune tune) {
  tune.Validate();
  return tune;
}

RepulsorShape ShapeOf(const MoverTune& tune) { return {tune.m_radius, tune.m_outerPad, tune.m_innerPad}; }

}  // namespace

MoverImpl::MoverImpl(Space* space, const Vec3& position, const Quaternion& orientation, const MoverTune& tune,
                     int32_t flockGroup, uint32_t id, uint32_t probeId)
    // The copy is validated before the motion state reads it, so the probe takes a valid interval.
    : space_(space), tune_(ValidatedCopy(tune)), state_(space, &tune_, id, &current_, probeId) {
  AreaHandle area;
  Vec3 start = position;
  lost_ = !FindStandingArea(position, &area, &start);
  // FindStandingArea may have written a snapped point that was too far away, so a lost mover goes
  // back to the position it was given.
  if (lost_) start = position;
  state_.mover = this;
  state_.surfer.Place(start, area);
  state_.flockGroup = flockGroup;
  orientation_ = orientation;
  // If this allocation fails, current_ stays null. CreateMover checks for that and deletes the
  // mover, so the rest of the constructor has to cope with having no motion.
  void* memory = AllocFromSystem(sizeof(IdleImpl), kCategoryMover);
  idle_ = memory != nullptr ? ::new (memory) IdleImpl(MatrixFromQuatPosition(orientation, start), area, &state_)
                            : nullptr;
  current_ = idle_;
  goalPoint_ = requestedGoal_ = lastGoal_ = start;
  lastPosition_ = current_ != nullptr ? current_->GetPosition() : start;
  EnableRepulsor();
  if (MoverSpaceComponent* component = GetMoverSpaceComponent(space_)) {
    component->AddMover(this);
    ++component->GetModule()->liveMovers;
  }
}

// The repulsor goes before the motion because its callbacks point at this mover and ask its
// motion. Leaving the space component and the live count undoes the end of the constructor.
MoverImpl::~MoverImpl() {
  ReleaseStillObstacle();
  delete path_;
  path_ = nullptr;
  delete state_.repulsor;
  state_.repulsor = nullptr;
  if (MoverSpaceComponent* component = GetMoverSpaceComponent(space_)) {
    component->RemoveMover(this);
    --component->GetModule()->liveMovers;
  }
  delete current_;
  current_ = nullptr;
}

// Finds the area closest to `point` that the mover may stand on, no further off than kLostDistance
// units. `snapped` is already written when the distance test fails, `area` just on success.
bool MoverImpl::FindStandingArea(const Vec3& point, AreaHandle* area, Vec3* snapped) const {
  Planner* planner = GetPlanner(space_);
  if (planner == nullptr) return false;
  Area* found = planner->FindClosestArea(point, static_cast<uint32_t>(tune_.m_layer), StandingFilterOf(tune_));
  if (found == nullptr) return false;
  ClosestPointOnArea(snapped, *found, point, nullptr);
  if (Vec3Length(*snapped - point) >= kLostDistance * GetWorldScale()) return false;
  *area = AreaHandle::To(found, planner);
  return true;
}

// Makes sure the mover stands on a valid area, and is the way back for a lost one. When the old
// area is gone it places the mover again near its motion's position; lastPosition_ follows, so
// that this correction does not count as speed.
bool MoverImpl::RunAreaTest() {
  if (!lost_ && state_.surfer.GetArea().IsValid()) return true;
  AreaHandle area;
  Vec3 snapped;
  if (!FindStandingArea(current_->GetPosition(), &area, &snapped)) {
    lost_ = true;
    return false;
  }
  state_.surfer.Place(snapped, area);
  state_.facing.SetArea(*AreaOf(area));
  state_.StartGroundProbe();
  lost_ = false;
  lastPosition_ = current_->GetPosition();
  return true;
}

void MoverImpl::EnableRepulsor() {
  if (state_.repulsor != nullptr || GetNavigatorComponent(space_) == nullptr) return;
  const float unit = GetWorldScale();
  // The larger reach wins: with a unit of 1, a radius of 0.4 gives 10 and a radius of 2 gives 20.
  const float reach = MaxFloat(kInfluenceReach * unit, kInfluenceReach * tune_.m_radius);
  void* memory = AllocFromSystem(sizeof(RepulsorImpl), kCategoryNavigator);
  if (memory == nullptr) return;
  auto* repulsor = ::new (memory) RepulsorImpl(space_, current_ != nullptr ? current_->GetPosition() : lastPosition_,
                                               velocity_, ShapeOf(tune_), reach, tune_.m_avoidMask,
                                               tune_.m_avoidCategory, this, kRepulsorOwnerMover);
  repulsor->SetWeight(tune_.bulk);
  repulsor->SetTag(static_cast<int32_t>(tune_.m_repulsionClass));
  repulsor->SetArea(state_.surfer.GetArea());
  repulsor->SetCallbacks(&ClassCallback, &PushCallback, &PositionCallback, this);
  state_.repulsor = repulsor;
}

// Needs a repulsor, so callers test for one. The position is passed in the space's frame, the
// velocity in world axes.
void MoverImpl::SyncRepulsor() {
  state_.repulsor->SetPositionLocal(current_->GetPosition());
  state_.repulsor->SetVelocity(ToWorldDirection(velocity_));
}

void MoverImpl::Think(float dt) {
  if (kind_ == kMotionWalker && dt != 0.0f) walker_->Think(dt);
}

// Deletes the old motion and clears the typed pointers together, so none of them is left pointing
// at it. The Switch methods pass null and then set current_ and their own pointer, which means
// whatever they need from the old motion must be read before this call.
void MoverImpl::ReplaceMotion(MotionBase* motion, MotionKind kind) {
  delete current_;
  idle_ = nullptr;
  walker_ = nullptr;
  locomoter_ = nullptr;
  puppet_ = nullptr;
  jumper_ = nullptr;
  current_ = motion;
  kind_ = kind;
}

// Memory is taken first, so that a failure returns null with the old motion still running. The new
// walker takes over the old velocity and heading, the latter being the first row of the transform,
// and so does not start from rest.
WalkerImpl* MoverImpl::SwitchToWalker() {
  void* memory = AllocFromSystem(sizeof(WalkerImpl), kCategoryMover);
  if (memory == nullptr) return nullptr;
  const Matrix4 transform = current_->GetTransform();
  const Vec3 velocity = current_->GetVelocity();
  ReplaceMotion(nullptr, kMotionWalker);
  walker_ = ::new (memory) WalkerImpl(TranslationOf(transform), &state_);
  current_ = walker_;
  walker_->TakeOver(velocity, {transform.m[0][0], transform.m[0][1], transform.m[0][2]});
  return walker_;
}

IdleImpl* MoverImpl::SwitchToIdle() {
  void* memory = AllocFromSystem(sizeof(IdleImpl), kCategoryMover);
  if (memory == nullptr) return nullptr;
  const Matrix4 transform = current_->GetTransform();
  const AreaHandle area = state_.surfer.GetArea();
  ReplaceMotion(nullptr, kMotionIdle);
  idle_ = ::new (memory) IdleImpl(transform, area, &state_);
  current_ = idle_;
  return idle_;
}

LocomoterImpl* MoverImpl::SwitchToLocomoter() {
  void* memory = AllocFromSystem(sizeof(LocomoterImpl), kCategoryMover);
  if (memory == nullptr) return nullptr;
  const Matrix4 transform = current_->GetTransform();
  const AreaHandle area = state_.surfer.GetArea();
  ReplaceMotion(nullptr, kMotionLocomoter);
  locomoter_ = ::new (memory) LocomoterImpl(transform, area, &state_);
  current_ = locomoter_;
  return locomoter_;
}

// The puppet is given a transform and no motion state: the game places it, not the surfer.
PuppetImpl* MoverImpl::SwitchToPuppet() {
  void* memory = AllocFromSystem(sizeof(PuppetImpl), kCategoryMover);
  if (memory == nullptr) return nullptr;
  const Matrix4 transform = current_->GetTransform();
  ReplaceMotion(nullptr, kMotionPuppet);
  puppet_ = ::new (memory) PuppetImpl(transform);
  current_ = puppet_;
  return puppet_;
}

// One step of the mover. A waiting goto is performed before the motion updates, so that it already
// counts in this step. AdvanceGoals follows the update and may act on where the motion ended;
// current_ and walker_ are read afresh after it. The repulsor is synchronized last, with the
// position and area reached.
void MoverImpl::Advance(float dt) {
  if (current_ == nullptr) return;
  StepStillObstacle(dt);
  if (pending_.active) PerformGoto(pending_.position, pending_.options, pending_.force);
  // A frozen mover or a puppet still shows its position to the others through the repulsor,
  // although its motion is not updated. A waiting goto was taken up above even for these.
  if (IsFrozen() || kind_ == kMotionPuppet) {
    if (state_.repulsor != nullptr) SyncRepulsor();
    return;
  }
  if (!RunAreaTest()) return;
  current_->Update(dt);
  AdvanceGoals();
  state_.TrackStuck(kind_ == kMotionWalker && !walker_->IsDone(), current_->GetPosition(), dt);
  if (state_.repulsor != nullptr) {
    SyncRepulsor();
    state_.repulsor->SetArea(state_.surfer.GetArea());
  }
  orientation_ = QuatFromMatrix(current_->GetTransform());
}

// Closes the step by measuring the velocity: 0.1 units covered in 0.02 seconds give 5 units per
// second. A step of exactly zero keeps the old velocity, and one no longer than kEpsilon gives
// zero instead of dividing by almost nothing.
void MoverImpl::Finish(float dt) {
  if (dt == 0.0f || current_ == nullptr) return;
  if (state_.repulsor != nullptr) {
    current_->OnRepulsorSync();
    state_.repulsor->SetPositionLocal(current_->GetPosition());
  }
  const Vec3 position = current_->GetPosition();
  velocity_ = dt > kEpsilon ? (position - lastPosition_) * (1.0f / dt) : Vec3{0.0f, 0.0f, 0.0f};
  lastPosition_ = position;
}

// Does nothing when the mode is already set, so the motion is not told twice. FacePoint and
// FaceDirection have no such test, since their target may have changed while the mode has not.
void MoverImpl::FaceFree() {
  const MiddlewareLock lock;
  if (!RunAreaTest() || state_.facingMode == FacingController::kModeAutomatic) return;
  state_.facingMode = FacingController::kModeAutomatic;
  current_->FaceFree();
}

void MoverImpl::FaceAlongPath() {
  const MiddlewareLock lock;
  if (!RunAreaTest() || state_.facingMode == FacingController::kModeAlongVelocity) return;
  state_.facingMode = FacingController::kModeAlongVelocity;
  current_->FaceAlongPath();
}

void MoverImpl::FacePoint(const Vec3& point) {
  const MiddlewareLock lock;
  if (!RunAreaTest()) return;
  const Vec3 local = space_->WorldToLocal(point);
  state_.facingMode = FacingController::kModeFacePoint;
  state_.facingTarget = local;
  current_->FacePoint(local);
}

void MoverImpl::FaceDirection(const Vec3& direction) {
  const MiddlewareLock lock;
  if (!RunAreaTest()) return;
  const Vec3 local = ToSpaceDirection(direction);
  state_.facingMode = FacingController::kModeFaceDirection;
  state_.facingTarget = local;
  current_->FaceDirection(local);
}

int32_t MoverImpl::GetFacingMode() const {
  const MiddlewareLock lock;
  return state_.facingMode;
}

Vec3 MoverImpl::GetPosition() const {
  const MiddlewareLock lock;
  return space_->LocalToWorld(current_->GetPosition());
}

Quaternion MoverImpl::GetOrientation() const {
  const MiddlewareLock lock;
  // The motion's orientation is relative to the space, so the space's own orientation is
  // multiplied in front of it.
  return QuatMultiply(space_->GetOrientation(), QuatFromMatrix(current_->GetTransform()));
}

Vec3 MoverImpl::GetVelocity() const {
  const MiddlewareLock lock;
  return ToWorldDirection(velocity_);
}

Vec3 MoverImpl::GetSurfacePosition() const {
  const MiddlewareLock lock;
  return space_->LocalToWorld(state_.surfer.GetPosition());
}

// A lost mover reports an empty handle. If the area went invalid without the mover being lost yet,
// the closest one is looked up just for the answer; the mover's state stays as it is, unlike in
// RunAreaTest.
void MoverImpl::GetCurrentArea(AreaHandle* out) const {
  const MiddlewareLock lock;
  *out = AreaHandle();
  if (lost_) return;
  if (state_.surfer.GetArea().IsValid()) {
    *out = state_.surfer.GetArea();
    return;
  }
  Planner* planner = GetPlanner(space_);
  if (planner == nullptr) return;
  Area* found =
      planner->FindClosestArea(current_->GetPosition(), static_cast<uint32_t>(tune_.m_layer), StandingFilterOf(tune_));
  if (found != nullptr) *out = AreaHandle::To(found, planner);
}

Vec3 MoverImpl::GetClosestPos(const Vec3& point) {
  const MiddlewareLock lock;
  RunAreaTest();
  AreaHandle area;
  GetCurrentArea(&area);
  return GetClosestPos(point, area);
}

Vec3 MoverImpl::GetClosestPos(const Vec3& point, const AreaHandle& area) {
  const MiddlewareLock lock;
  const ScopedTimer timer(g_moverClosestPosTimer);
  const Vec3 local = space_->WorldToLocal(point);
  // The answer when there is no planner, no valid area or nothing reachable: the mover's own
  // position.
  Vec3 result = current_->GetPosition();
  Planner* planner = GetPlanner(space_);
  if (planner != nullptr && area.IsValid()) {
    if (Area* reachable = planner->FindClosestAreaInIsland(local, AreaOf(area), PlannerFilterOf(tune_))) {
      ClosestPointOnArea(&result, *reachable, local, nullptr);
    }
  }
  return space_->LocalToWorld(result);
}

bool MoverImpl::GetSteering(SteeringRecord* out) const {
  const MiddlewareLock lock;
  if (out != nullptr) *out = SteeringRecord{};
  return current_->GetSteering(out);
}

// Fills a steering record for a mover that turns while practically standing. With a top speed of 5
// and a top turn rate of 360 degrees per second, it must move slower than 0.05 and turn at 18
// degrees per second or more. `out` may be null to ask just for the yes or no.
bool MoverImpl::TurnInPlace(SteeringRecord* out, const Vec3& velocity) const {
  const FacingController& facing = state_.facing;
  const int32_t mode = facing.GetMode();
  if (mode != FacingController::kModeFacePoint && mode != FacingController::kModeFaceDirection) return false;
  const float turnRate = std::fabs(facing.GetAngularSpeed()) * kRadiansToDegrees;
  const float speed = Vec3Length(velocity);
  // The test for zero matters when the top speed is zero too: without it, 0 >= 0 would reject a
  // mover that stands still.
  if (speed != 0.0f && speed >= kStillSpeedShare * tune_.m_maxSpeed) return false;
  if (turnRate < kTurningRateShare * tune_.m_maxTurnRate) return false;
  if (out == nullptr) return true;
  const Vec3 position = current_->GetPosition();
  const float remaining = facing.GetRemainingTurn(position);
  out->turnAngle = -remaining * kRadiansToDegrees;
  // The time the turn takes at the top rate: 90 degrees left at 180 degrees per second make 0.5
  // seconds.
  out->turnTime = std::fabs(remaining / (tune_.m_maxTurnRate * kDegreesToRadians));
  const Vec3 ahead = position + facing.GetTargetDirection(position) * (kFacingReach * GetWorldScale());
  out->facing = ToWorldDirection(Vec3Normalize(ahead - state_.surfer.GetPosition()));
  return true;
}

bool MoverImpl::IsFollowingPath() const {
  const MiddlewareLock lock;
  return !lost_ && (kind_ == kMotionWalker || kind_ == kMotionJumper);
}

bool MoverImpl::IsPuppet() const {
  const MiddlewareLock lock;
  return kind_ == kMotionPuppet;
}

bool MoverImpl::IsStuck() const {
  const MiddlewareLock lock;
  return state_.stuckTime > kStuckTime;
}

void MoverImpl::GetTune(MoverTune* out) const {
  const MiddlewareLock lock;
  *out = tune_;
}

// Replaces the tune, validates it before others read it, and passes on what the repulsor keeps as
// its own copy. A new layer can leave the mover on the wrong area, so it is placed again, or lost
// if no area is near.
void MoverImpl::SetTune(const MoverTune& tune) {
  const MiddlewareLock lock;
  const int32_t oldLayer = tune_.m_layer;
  tune_ = tune;
  tune_.Validate();
  if (RepulsorImpl* repulsor = state_.repulsor) {
    repulsor->SetShape(ShapeOf(tune_));
    repulsor->SetWeight(tune_.bulk);
    repulsor->SetTag(static_cast<int32_t>(tune_.m_repulsionClass));
    repulsor->SetLayerMask(tune_.m_avoidMask);
    repulsor->SetPushMask(tune_.m_avoidCategory);
  }
  // A puppet is left alone here, since SetPuppet looks for an area in the current layer when the
  // puppet state ends.
  if (tune_.m_layer != oldLayer && kind_ != kMotionPuppet) {
    const Vec3 position = current_->GetPosition();
    AreaHandle area;
    Vec3 snapped;
    if (FindStandingArea(position, &area, &snapped)) {
      Matrix4 transform = current_->GetTransform();
      transform.m[3][0] = snapped.x;
      transform.m[3][1] = snapped.y;
      transform.m[3][2] = snapped.z;
      state_.surfer.Place(snapped, area);
      state_.facing.SetArea(*AreaOf(area));
      current_->SetTransform(transform, velocity_, area);
      lost_ = false;
    } else {
      state_.surfer.Place(position, AreaHandle());
      lost_ = true;
    }
  }
  MovementInstance* movement = GetMovementInstance();
  // A probe id is drawn just when a probe will really be made; otherwise 0 is passed and the
  // counter stays.
  const bool makesProbe = tune_.m_groundProbe != 0 && state_.groundProbe == nullptr && movement != nullptr;
  state_.FollowTuneProbe(makesProbe ? movement->nextProbeId++ : 0);
}

void MoverImpl::SetFrozen(bool frozen) {
  const MiddlewareLock lock;
  flags_ = static_cast<uint8_t>(frozen ? flags_ | kFrozenFlag : flags_ & ~kFrozenFlag);
}

bool MoverImpl::IsFrozen() const {
  const MiddlewareLock lock;
  return (flags_ & kFrozenFlag) != 0;
}

void MoverImpl::SetSpeedScale(float scale) {
  const MiddlewareLock lock;
  state_.speedScale = scale;
}

void MoverImpl::SetFlockGroup(int32_t group) {
  const MiddlewareLock lock;
  state_.flockGroup = group;
}

void MoverImpl::SetExternalAcceleration(const Vec3& acceleration) {
  const MiddlewareLock lock;
  state_.externalAcceleration = ToSpaceDirection(acceleration);
}

void MoverImpl::GetDrivenMotion(MotionSample* out) {
  const MiddlewareLock lock;
  reportedMotion_ = current_->GetVelocity();
  out->velocity = ToWorldDirection(reportedMotion_);
  out->turnRate = state_.facing.GetAngularSpeed() * kRadiansToDegrees;
}

// Takes effect just while the tune has m_clientMotion set. The turn rate comes in degrees per
// second and is kept in radians, the reverse of GetDrivenMotion.
void MoverImpl::SetDrivenMotion(const Vec3& velocity, float turnRateDegrees) {
  const MiddlewareLock lock;
  if (tune_.m_clientMotion == 0) return;
  drivenVelocity_ = ToSpaceDirection(velocity);
  current_->SetDrivenVelocity(drivenVelocity_);
  state_.facing.SetDrivenAngularSpeed(turnRateDegrees * kDegreesToRadians);
}

// A direction is turned but not moved, so the space's own position does not leak into velocities
// and accelerations.
Vec3 MoverImpl::ToWorldDirection(const Vec3& direction) const {
  return TransformDirection(direction, space_->GetSpaceToWorld());
}

Vec3 MoverImpl::ToSpaceDirection(const Vec3& direction) const {
  return TransformDirection(direction, space_->GetWorldToSpace());
}

MoverImpl* CreateMover(const Vec3& position, const Quaternion& orientation, const MoverTune& tune, int32_t flockGroup) {
  const MiddlewareLock lock;
  Space* space = GetDefaultSpace();
  return CreateMover(ResourceHandle::To(space), position, orientation, tune, flockGroup);
}

MoverImpl* CreateMover(const ResourceHandle& spaceHandle, const Vec3& position, const Quaternion& orientation,
                       const MoverTune& tune, int32_t flockGroup) {
  const MiddlewareLock lock;
  const ScopedTimer timer(g_moverCreateTimer);
  MovementInstance* movement = GetMovementInstance();
  if (movement == nullptr) return nullptr;
  // Drawn before the checks below, so an attempt that fails there uses up its id as well.
  const uint32_t id = movement->nextMoverId++;
  auto* space = static_cast<Space*>(spaceHandle.Resolve());
  if (space == nullptr || GetMoverSpaceComponent(space) == nullptr) return nullptr;
  void* memory = AllocFromSystem(sizeof(MoverImpl), kCategoryMover);
  if (memory == nullptr) return nullptr;
  const uint32_t probeId = tune.m_groundProbe != 0 ? movement->nextProbeId++ : 0;
  auto* mover = ::new (memory)
      MoverImpl(space, space->WorldToLocal(position), space->ToSpaceOrientation(orientation), tune, flockGroup, id, probeId);
  // The mover had no memory for its first motion. It is already registered with its space, so it
  // is deleted in full, which takes it off the list and the live count.
  if (mover->GetMotion() == nullptr) {
    delete mover;
    return nullptr;
  }
  return mover;
}

}  // namespace bfx
