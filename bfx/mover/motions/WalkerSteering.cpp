// The walker's steering step: the force terms that walk it along its path (the seek with its
// look-ahead probe and caution, arrival braking, plain braking), the arrival check that ends
// the walk, and the corner shortcut round a vertex. Every term is worked out in the unfolded
// plane of the corridor around the walker's area; only their sum goes back into the space.
#include <cfloat>
#include <cmath>

#include "bfx/mover/core/MoverImpl.h"
#include "bfx/mover/motion/MotionState.h"
#include "bfx/mover/motions/CorridorProbe.h"
#include "bfx/mover/motions/SeekFactors.h"
#include "bfx/mover/motions/WalkerConstants.h"
#include "bfx/mover/motions/WalkerImpl.h"
#include "bfx/mover/tune/MoverTune.h"
#include "bfx/mover/tune/PlannerFilter.h"
#include "bfx/planner/corridor/CornerSearch.h"
#include "bfx/planner/corridor/UnwrappedPath.h"
#include "bfx/planner/paths/AreaHandlePath.h"
#include "bfx/planner/paths/AreaListEdits.h"
#include "bfx/runtime/debug/DebugSettings.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/SystemContext.h"

namespace bfx {
namespace {

// Reached exactly at zero clearance, where the gain of 9 is added to the base factor of 1.
constexpr float kMostUrgency = 10.0f;
constexpr float kUrgencyGain = 9.0f;
constexpr float kNearGoalUnits = 5.0f;
// At the goal itself the factor is 2 + 1 = 3, which is also the cap below, so the clamp only
// matters beyond the reach, where it holds the factor at 1.
constexpr float kNearGoalGain = 2.0f;
constexpr float kMostNearGoal = 3.0f;
/// Turns past 10 degrees raise the seek, by the gain over each further 50 degrees.
constexpr float kTurnFreeAngle = 0.17453294f;
constexpr float kTurnGainAngle = 0.87266463f;
constexpr float kTurnGain = 4.0f;
constexpr float kMostTurn = 5.0f;
/// Beyond this a walker that turns in place heads for the target alone.
constexpr float kBehindAngle = 2.0943952f;
/// Slower than this share of its top speed a walker that turns in place heads for the target alone.
constexpr float kStartSpeedShare = 0.01f;
/// The lateral term is at full strength from this angle on.
constexpr float kFullLateralAngle = 0.08726647f;
/// Arrival braking looks this many braking lengths ahead ...
constexpr float kArrivalReach = 4.0f;
/// ... a braking length being the speed squared over this many path accelerations.
constexpr float kBrakingLengthDivisor = 3.0f;
/// Arrival braking plans on this share of the start-stop acceleration.
constexpr float kArrivalBrakeShare = 0.8f;
/// The orbit guard looks at targets at least this far aside, in shares of the distance ahead.
constexpr float kOrbitGuardShare = 0.5f;
/// Arrival: moved away after this far (U) ...
constexpr float kLeftRestUnits = 0.1f;
/// ... or nearly still (a share of top speed, or U per second) within this (U) ...
constexpr float kStillShare = 0.001f;
constexpr float kStillUnits = 0.00001f;
constexpr float kStillReachUnits = 0.01f;
/// ... or slow behind a neighbour.
constexpr float kNeighbourStopShare = 0.1f;
/// An orbit has passed its closest approach once this much farther out.
constexpr float kOrbitPassedFactor = 1.25f;
constexpr float kOrbitArrivedAngle = 0.017453292f;
constexpr float kOrbitNearAngle = 0.08726647f;
constexpr float kOrbitNearShare = 0.25f;
/// Neighbour terms shorter than this (U) leave room for the goal orbit.
constexpr float kQuietTermUnits = 0.1f;

float Length(const Vec3& v) { return Vec3Length(v); }

}  // namespace

// Scales the seek by how much of the look-ahead is blocked. With a look-ahead of 4 and a clearance
// of 3 the blocked share is 1/4, giving 0.25 * 9 + 1 = 3.25. A clearance at or past the look-ahead
// gives 1.
float SeekUrgency(float lookAhead, float clearance, bool close) {
  if (!close) return 1.0f;
  // Guards the division below; with no look-ahead and something close, the full urgency applies.
  if (lookAhead == 0.0f) return kMostUrgency;
  return Clamp((lookAhead - clearance) / lookAhead * kUrgencyGain + 1.0f, 1.0f, kMostUrgency);
}

float NearGoalFactor(float distance, float unit) {
  const float reach = kNearGoalUnits * unit;
  return Clamp((reach - distance) / reach * kNearGoalGain + 1.0f, 1.0f, kMostNearGoal);
}

// The angle is in radians and not negative. A turn of 35 degrees is 25 past the free 10, so the
// factor is 25 / 50 * 4 + 1 = 3; from 60 degrees on it stays at 5.
float TurnFactor(float angle) {
  if (angle <= kTurnFreeAngle) return 1.0f;
  return Clamp((angle - kTurnFreeAngle) / kTurnGainAngle * kTurnGain + 1.0f, 1.0f, kMostTurn);
}

// Clears the stuck time only once it has passed the threshold and nothing blocks the way; a
// smaller value is left to go on counting.
void WalkerImpl::ResetStuckTime() {
  if (motion_->stuckTime > MoverImpl::kStuckTime && !BlockerAhead()) motion_->stuckTime = 0.0f;
}

// Works out steeringAcc_, which Update integrates. A stale path or a zero dt returns before
// anything is changed, so steeringAcc_ keeps its last value; the terms below divide by dt and rely
// on this test.
void WalkerImpl::Think(float dt) {
  if (IsPathStale() || dt == 0.0f) return;
  // The speed factor and the caution distance must be back at their neutral values before the
  // terms run, because Caution acts only while the factor is still exactly 1.
  motion_->walkingSpeedFactor = 1.0f;
  scratch_ = StepScratch{};
  cautionDistance_ = 0.0f;
  GatherNeighbours();
  RefreshTarget();
  CornerShortcut();
  ResetStuckTime();
  if (g_enableRvoCalculations) ComputeVelocityObstacles();
  const bool stop = StopForNeighbour(finalLeg_ != 0);

  Vec3 repulsion{};
  Vec3 avoidance{};
  Vec3 sideStep{};
  Vec3 cohesion{};
  Vec3 orbit{};
  Vec3 arrival{};
  Vec3 seek{};
  Vec3 braking{};
  Vec3 external{};
  if (state_ == kPathMove) {
    if (!stop) {
      avoidance = g_useRvoSteering ? VelocityObstacleSteering() : PredictiveAvoidance();
      cohesion = FlockCohesion();
    }
    CautionForNeighbours();
    repulsion = Repulsion(true, &sideStep);
    const float quiet = kQuietTermUnits * GetWorldScale();
    // Both lengths are compared squared, which avoids two roots. An orbit is held only while
    // repulsion and avoidance are both weak; otherwise its state is dropped, so that ArrivalCheck
    // goes back to its ordinary tests.
    if (Dot(repulsion, repulsion) < quiet * quiet && Dot(avoidance, avoidance) < quiet * quiet) {
      orbit = GoalOrbit();
    } else {
      ResetOrbit();
    }
    // A goal orbit replaces the seek and both braking terms. Without one, arrival braking must
    // come first, since the seek gives up its own speed control when that term is not zero.
    if (walker::IsZero(orbit)) {
      arrival = ArrivalBraking(finalLeg_ != 0, dt);
      seek = PathSeek(finalLeg_ != 0, !walker::IsZero(arrival), stop, dt);
      if (stop) braking = Braking(dt);
    }
    external = ToLocalDirection(motion_->externalAcceleration);
  } else if (state_ == kDecelToStop) {
    if (!stop) {
      avoidance = PredictiveAvoidance();
      cohesion = FlockCohesion();
    }
    repulsion = Repulsion(false, nullptr);
    braking = Braking(dt);
  }
  if (stop) sideStep = {};
  if (accelerating_ != 0) cohesion = {};
  // The terms are summed in the unfolded plane and turned into the space once, so a new term has
  // to be given in local directions too.
  steeringAcc_ =
      ToSpaceDirection(repulsion + avoidance + sideStep + cohesion + seek + orbit + arrival + braking + external);
  // Runs after the sum is stored, so a change of state here does not alter this step's
  // acceleration, only what Update does with the walker.
  ArrivalCheck(finalLeg_ != 0, stop);
  EmptyNeighbours();
}

// Slows the walker for one of two reasons: a probe hit nearer than the reach, or else a tight
// corner within it. The distance kept in cautionDistance_ is what PathSeek later uses to spread
// the slowing over.
void WalkerImpl::Caution(const Vec3& p, float clearance, bool hit, float acceleration, float reach) {
  const MoverTune& tune = *motion_->tune;
  if (motion_->walkingSpeedFactor == 1.0f && hit && acceleration > 0.0f && clearance < reach) {
    motion_->walkingSpeedFactor = tune.m_cautionSpeedX;
    cautionDistance_ = clearance;
    scratch_.cautious = 1;
  }
  // A factor already lowered, here or by an earlier term, is kept, and the corner search is
  // skipped.
  if (motion_->walkingSpeedFactor != 1.0f || !(reach > 0.0f)) return;
  CornerRecord corners[kMostCorners];
  // The turn at the first corner needs the leg beyond it, so a search that does not fill the array
  // ends the check.
  if (FindCornersFrom(p, 0.0f, kMostCorners, corners) != kMostCorners) return;
  const Vec3 toFirst = walker::Planar(corners[0].point - p);
  if (Length(toFirst) > reach) return;
  const Vec3 onward = walker::Planar(corners[1].point - corners[0].point);
  // The angle between the leg in and the leg out: 0 for a straight line, 90 degrees for legs (1,
  // 0) and (0, 1). The clamp keeps rounding from handing acos a value outside its domain.
  const float turn =
      std::acos(Clamp(Dot(Vec3Normalize(toFirst), Vec3Normalize(onward)), -1.0f, 1.0f)) * walker::kRadiansToDegrees;
  if (turn < tune.m_tightTurnDegrees) return;
  motion_->walkingSpeedFactor = tune.m_cautionSpeedX;
  cautionDistance_ = Length(toFirst);
  scratch_.cautious = 1;
}

// Builds the seek from a push along the motion, which holds the speed, and a lateral push, which
// swings the velocity toward the target. The probe, the goal and the turn angle strengthen only
// the lateral part, except where a walker that turns in place heads straight for the target.
Vec3 WalkerImpl::PathSeek(bool finalLeg, bool arrivalBraking, bool stopForNeighbour, float dt) {
  const MoverTune& tune = *motion_->tune;
  const float unit = GetWorldScale();
  const Vec3 v = ToLocalDirection(velocity_);
  const Vec3 vp = walker::Planar(v);
  const float speed2 = Dot(vp, vp);
  const float planarSpeed = Length(vp);
  const Vec3 p = LocalPosition();
  const Vec3 t = target_;
  const Vec3 w = Vec3Normalize(vp);

  // The larger of the turning radius at path acceleration and the stopping distance. At speed 4
  // with accelerations of 8 and 2 these are 16 / 8 = 2 and 16 / 4 = 4, so the probe looks 4 ahead.
  const float lookAhead = MaxFloat(speed2 / tune.m_pathAcc, speed2 / (2.0f * tune.m_startStopAcc));
  ProbeResult probe;
  // These defaults stand when no probe runs; with no hit and no edge end the urgency comes out as
  // 1.
  probe.distance = lookAhead;
  probe.edgeEndDistance = kMaxFloat;
  if (corridor_ != nullptr && lookAhead > 0.0f) {
    probe = ProbeCorridor(corridor_->GetUnfolded(), WindowIndex(), p, w * lookAhead, unit);
  }
  if (probe.hit) {
    scratch_.probeHit = ToSpace(p + w * probe.distance);
    scratch_.probeDistance = probe.distance;
  }
  const float clearance = MinFloat(probe.distance, probe.edgeEndDistance);
  const float urgency = SeekUrgency(lookAhead, clearance, probe.hit || probe.edgeEndDistance < kMaxFloat);
  const float nearGoal = finalLeg ? NearGoalFactor(Length(walker::Planar(t - p)), unit) : 1.0f;
  const Vec3 d = Vec3Normalize(walker::Planar(t - p));
  const float angle = std::acos(Clamp(Dot(d, w), -1.0f, 1.0f));
  const float turn = TurnFactor(angle);
  // The largest factor wins rather than their product, so the lateral strength stays within ten
  // times the path acceleration. Stopping for a neighbour uses the plain path acceleration.
  const float a = tune.m_pathAcc * (stopForNeighbour ? 1.0f : MaxFloat(MaxFloat(urgency, nearGoal), turn));

  if (tune.m_cautionSpeedX < 1.0f) {
    // The weaker of the two accelerations gives the longer reach, so caution sets in early enough
    // for either. With no positive acceleration the reach is unlimited.
    const float least = MinFloat(tune.m_cruiseAcc, tune.m_pathAcc);
    Caution(p, clearance, probe.hit, a, least > 0.0f ? speed2 / least : kMaxFloat);
  }
  const float vmax = MaxSpeed();
  const bool turnInPlace = TurnInPlaceRequired();
  // Steering sideways is little use when the walker is almost still or the target lies far behind,
  // so this case accelerates directly at the target and skips the speed control below.
  if (turnInPlace && (angle >= kBehindAngle || planarSpeed <= vmax * kStartSpeedShare)) {
    const Vec3 e = Vec3Normalize(t - p);
    const float most = MaxFloat(tune.m_cruiseAcc, tune.m_pathAcc) * turn;
    // The second bound is the acceleration that would close the gap to full speed at the target
    // within one step, so a long dt does not overshoot it.
    return e * MinFloat(most, Length(e * vmax - vp) / dt);
  }

  // Fades in over the first 5 degrees, so 2.5 degrees gives half strength and a walker nearly on
  // course does not weave.
  float lateral = a * Clamp(angle / kFullLateralAngle, 0.0f, 1.0f);
  // The sign of the turn from the velocity to the target. With w = (1, 0) and d = (0, 1) it is 1
  // and across becomes (0, 1), the side the target is on.
  const float side = w.x * d.y - w.y * d.x + w.z * d.z >= 0.0f ? 1.0f : -1.0f;
  const Vec3 across{-w.y * side, w.x * side, 0.0f};
  // The lateral push stops where the velocity would swing past the target's direction; a
  // velocity pointing away from the target cannot swing past it, so there it pushes in full
  // (else a walker heading straight away would never turn).
  const float sideways = std::fabs(d.x * v.y - d.y * v.x) / dt;
  if (Dot(d, vp) >= 0.0f && sideways < lateral) lateral = sideways;

  float along = accelerating_ != 0 ? tune.m_startStopAcc : tune.m_cruiseAcc;
  if (motion_->walkingSpeedFactor != 1.0f) {
    const float speed = Length(velocity_);
    const float cautionSpeed = tune.m_maxSpeed * motion_->speedScale * motion_->walkingSpeedFactor;
    // Spreads the change to the cautious speed over the distance at the mean of both speeds. From
    // 4 down to 2 within 6 takes 6 / 3 = 2 seconds, an acceleration of 1. A zero distance keeps
    // the plain value.
    const float time = cautionDistance_ / ((cautionSpeed + speed) * 0.5f);
    if (time > 0.0f) along = std::fabs((cautionSpeed - speed) / time);
  }
  scratch_.longitudinalAcc = along;
  // Makes the push proportional to the missing speed: full from rest, zero at top speed. With an
  // acceleration of 4, a top speed of 2 and a speed of 1, the push is 1 * 2 = 2.
  float gain = vmax > 0.0f ? along / vmax : 0.0f;
  // While another term brakes, a push toward top speed would work against it; the lateral part
  // still steers.
  if (arrivalBraking || stopForNeighbour) gain = 0.0f;
  // Keeps one step from carrying the speed past vmax from either side.
  const float limit = std::fabs(vmax - planarSpeed) / dt;
  const float push = Clamp((vmax - planarSpeed) * gain, -limit, limit);
  if (turnInPlace) return w * push + across * lateral;
  const Vec3 forward = Vec3Normalize(walker::Planar(ToLocalDirection(motion_->facing.GetHeadingVector())));
  // Above top speed the push is negative, and it brakes reliably only along the velocity.
  // Otherwise it follows the heading, so the walker speeds up the way it faces.
  const Vec3 axis = planarSpeed > vmax ? w : forward;
  // Speed squared over the turning radius is the lateral acceleration, so this bound keeps the
  // turning circle's radius at two walker radii or more.
  lateral = MinFloat(lateral, speed2 / (2.0f * tune.m_radius));
  return axis * push + across * lateral;
}

// Returns an acceleration against the velocity, or zero. It applies on the final leg, or earlier
// when the corner list is current and already holds the goal.
Vec3 WalkerImpl::ArrivalBraking(bool finalLeg, float dt) const {
  bool holdsGoal = false;
  for (int32_t i = 0; i < cornerCount_; ++i) holdsGoal = holdsGoal || corners_[i].goal != 0;
  if (!finalLeg && !(cornersDirty_ == 0 && holdsGoal)) return {};
  const MoverTune& tune = *motion_->tune;
  const Vec3 v = ToLocalDirection(velocity_);
  const float speed2 = Dot(v, v);
  if (speed2 < FLT_MIN) return {};
  const Vec3 p = LocalPosition();
  float remaining = 0.0f;
  if (cornersDirty_ == 0) {
    Vec3 from = p;
    for (int32_t i = 0; i < cornerCount_; ++i) {
      // Measures along the corners rather than straight to the goal: legs of 3 and 4 leave 7 to
      // go.
      remaining += Length(corners_[i].point - from);
      from = corners_[i].point;
    }
  }
  // At speed 6 with a path acceleration of 4 this is 36 / 12 = 3, so nothing brakes farther than
  // 12 from the goal.
  const float braking = speed2 / (kBrakingLengthDivisor * tune.m_pathAcc);
  if (remaining > kArrivalReach * braking) return {};
  const Vec3 w = Vec3Normalize(v);
  const float ahead = Dot(w, target_ - p);
  if (!(ahead > 0.0f)) return {};
  const float speed = std::sqrt(speed2);
  // At speed 4 with a start-stop acceleration of 5 this is 16 / 8 = 2. Braking then starts 2
  // before the goal and asks for 16 / (2 * 2) = 4, which leaves a fifth of the acceleration in
  // reserve.
  const float stopping = speed2 / (2.0f * kArrivalBrakeShare * tune.m_startStopAcc);
  float brake = 0.0f;
  const bool passesThrough = options_.m_stopAtGoal == 0 && !FinalRotationPending();
  if (stopping > remaining && !passesThrough) {
    // Bounded by speed / dt as well, so that one step can stop the walker but not reverse it.
    brake = MinFloat(MinFloat(tune.m_startStopAcc, speed2 * 0.5f / remaining), speed / dt);
  }
  float guard = 0.0f;
  // Points to the right of the motion, so a positive offset means a target on the right.
  const Vec3 normal = Vec3Normalize(Cross(w, Vec3{0.0f, 0.0f, 1.0f}));
  const float offset = Dot(normal, target_ - p);
  if (std::fabs(offset) >= kOrbitGuardShare * ahead) {
    // Centre of a circle of one braking length that touches the velocity on the target's side. A
    // target inside it is circled unless the walker slows. Moving along x from the origin with a
    // length of 3, a target at (1, -2) lies about 1.4 from the centre (0, -3), so the guard
    // brakes.
    const Vec3 inside = p + normal * (offset >= 0.0f ? braking : -braking);
    if (Length(target_ - inside) < braking) guard = MinFloat(tune.m_startStopAcc, speed / dt);
  }
  return w * -MaxFloat(brake, guard);
}

// Brakes at the start-stop acceleration, or at just enough to stop within this step if that is
// less. The early return keeps the division away from a speed near zero.
Vec3 WalkerImpl::Braking(float dt) const {
  const Vec3 v = ToLocalDirection(velocity_);
  const float speed = Length(v);
  if (!(speed > kEpsilon)) return {};
  return v * (-MinFloat(motion_->tune->m_startStopAcc, speed / dt) / speed);
}

// A walker that need neither stop nor turn at the goal counts as halted at once; for the others
// Update or Turn sets halted_ after coming to rest or finishing the rotation.
void WalkerImpl::StopAtArrival() {
  if (options_.m_stopAtGoal == 0 && !FinalRotationPending()) halted_ = 1;
  SetState(kDecelToStop);
}

// Called once from Think and twice from Update, so it must stand being repeated: leaving kPathMove
// makes the next call return at once. firstStep_ keeps a walk from ending before its first step is
// done.
void WalkerImpl::ArrivalCheck(bool finalLeg, bool stopForNeighbour) {
  if (path_ == nullptr || pathEnd_.index < 0 || state_ != kPathMove || firstStep_ != 0) return;
  const MoverTune& tune = *motion_->tune;
  const float unit = GetWorldScale();
  const Vec3 p = LocalPosition();
  const float distance = Length(p - target_);
  if (options_.m_desiredStopDist > 0.0f && nextCornerIsGoal_ != 0) {
    const float speed2 = Dot(velocity_, velocity_);
    // A walker that stops at the goal starts early by its stopping distance: 2 wanted, speed 4 and
    // acceleration 4 give 2 + 16 / 8 = 4. Without that option the sum is just the wanted distance,
    // so only the first branch below can run.
    const float stop =
        options_.m_desiredStopDist + (options_.m_stopAtGoal != 0 ? speed2 / (2.0f * tune.m_startStopAcc) : 0.0f);
    const float toCorner = Length(p - nextCorner_);
    if (toCorner <= stop) {
      if (toCorner <= options_.m_desiredStopDist) {
        StopAtArrival();
      } else {
        SetState(kDecelToStop);
      }
      return;
    }
  }
  if (!finalLeg) return;
  const float allowed = options_.m_allowedToStopDist;
  // While an orbit is active only its own tests count; each path through this block returns before
  // the ordinary arrival tests.
  if (orbit_.sense != 0.0f) {
    const float closest = orbit_.closestApproach;
    // Ends an orbit that has come within the allowed distance and is moving out again: with a
    // closest approach of 0.4 it ends beyond 0.5.
    if (closest > 0.0f && closest <= allowed && distance > kOrbitPassedFactor * closest) {
      halted_ = 1;
      ResetOrbit();
      return;
    }
    if (!(distance < allowed)) return;
    const FacingController& facing = motion_->facing;
    const float off = std::acos(
        Clamp(Dot(Vec3Normalize(goal_.finalFacing), Vec3Normalize(facing.GetHeadingVector())), -1.0f, 1.0f));
    const bool turningToward = facing.GetAngularSpeed() * facing.GetTurnError(goal_.finalFacing) < 0.0f;
    // Accepts a facing within 1 degree, or within 5 if the orbit has come very close and the
    // walker is still turning the right way.
    if (off < kOrbitArrivedAngle || (off < kOrbitNearAngle && closest < kOrbitNearShare * allowed && turningToward)) {
      halted_ = 1;
      ResetOrbit();
    }
    return;
  }
  if (!(distance < allowed)) return;
  const float speed = ActualSpeed();
  const float vmax = MaxSpeed();
  // Moving away counts only after some travel; otherwise a walker starting near its goal with its
  // back to it would arrive at once.
  const bool away = Dot(ToLocalDirection(ActualVelocity()), target_ - p) <= 0.0f &&
                    distanceTravelled_ > kLeftRestUnits * unit;
  const bool still = (speed < kStillShare * vmax || speed < kStillUnits * unit) && distance < kStillReachUnits * unit;
  // Can hold only in the call from Think, as Update passes false for the neighbour flag.
  const bool neighbour = stopForNeighbour && speed < kNeighbourStopShare * vmax;
  if (away || still || neighbour) StopAtArrival();
}

// Tries to lead the path round the other side of the vertex at the next corner, and splices a
// detour that is found into the path.
void WalkerImpl::CornerShortcut() {
  if (cornersDirty_ != 0 || cornerCount_ == 0 || corridor_ == nullptr || path_ == nullptr) return;
  const WalkerCorner& corner = corners_[0];
  if (corner.kind != kCornerSecondEnds && corner.kind != kCornerFirstEnds) return;
  Path& window = corridor_->GetWindow();
  if (corner.index < 0 || corner.index >= window.GetCount()) return;
  Area* area = window.GetArea(corner.index);
  for (Area* tried : shortcutAreas_) {
    if (tried == area) return;
  }
  // Recorded before the search, so an area whose search fails is not searched again while it stays
  // in the list.
  shortcutAreas_.Push(area);
  AreaList detour(kCategoryPaths);
  if (!FindVertexDetour(WindowIndex(), corner.index, corner.kind, window.GetAreas(), PlannerFilterOf(*motion_->tune),
                        &detour)) {
    return;
  }
  AreaList spliced(kCategoryPaths);
  SpliceAreaRun(path_->GetAreas(), pathPosition_.index, detour, &spliced);
  if (spliced.Count() == 0) return;
  // The corridor has to follow the new path before the target is refreshed from it. The corner,
  // window and area read above belong to the old corridor and must not be used from here on.
  ReplacePath(new (kCategoryPaths) AreaHandlePath(spliced));
  RebuildCorridor();
  RefreshTarget();
}

}  // namespace bfx
