// The crow in the air: taking off away from what scared it, flying with its probes' avoidance
// turns, heading for the target point or circling it, a figure over the target point, and the
// landing.

#include <algorithm>
#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/random/Random.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/actiongraph/nodes/npc/CrowNode.h"
#include "game/npc/NpcClock.h"
#include "platform/processor/PortableMath.h"

namespace zyn::nodes {

namespace {

/// The most a bird in flight turns per frame.
constexpr float kFlightTurnLimit = 0.04363323f;
/// The wanted climb of a startled bird: as steep as it can.
constexpr float kStartledHeightError = 1000.0f;
/// A bird heading for the target point flies this high above it.
constexpr float kTargetClearance = 15.0f;
/// A probe heading this far off is an avoidance turn.
constexpr float kAvoidanceError = 0.01f;
/// Obstacles nearer than this slow and sharpen the avoidance turn; the sharpest turn is for
/// this near.
constexpr float kAvoidanceReach = 300.0f;
constexpr float kSharpestAvoidance = 30.0f;
/// The counts of frames used when the speed or the climb gives none.
constexpr float kDefaultFrames = 30.0f;
/// Frames to the target point below which the bird descends; frames of descent it needs.
constexpr float kApproachFrames = 60.0f;
constexpr float kDescentFrames = 30.0f;
constexpr float kDescentDepth = 100.0f;
/// Heights of a bird heading for the target point: far off, and otherwise.
constexpr float kFarTarget = 2000.0f;
constexpr float kFarTargetHeight = 1000.0f;
constexpr float kLowestApproach = 200.0f;
constexpr float kHighestApproach = 400.0f;
/// Circling: the reach beyond the radius that still circles, the margin that widens or
/// tightens the tangent, and the turn added to a steep turn.
constexpr float kCircleReach = 1.1f;
constexpr float kCircleMargin = 10.0f;
constexpr float kTangentTurn = 90.0f * kRadiansPerDegree;
constexpr float kTangentCorrection = 2.5f * kRadiansPerDegree;
/// The share of the limit a turn against its way backs off by.
constexpr float kTurnBackOff = 0.4f;
/// The speed jitter: its step per frame and its bound.
constexpr float kJitterStep = 0.01f;
constexpr float kJitterBound = 0.15f;
/// The figure over the target point: radius over which it slows, and its three rates.
constexpr float kFigureRadius = 200.0f;
constexpr float kFigureSideRate = 0.11f;
constexpr float kFigureForwardRate = 0.03f;
constexpr float kFigureHeightRate = 0.02f;
constexpr float kFigureForwardShare = 0.5f;
constexpr float kFigureHeightShare = 0.1f;
constexpr float kMsPerSecond = 1000.0f;
/// The landing's frames.
constexpr float kLandingSteps = 15.0f;

float Sign(float value) { return value > 0.0f ? 1.0f : -1.0f; }

Vector3 Horizontal(const Vector3& from, const Vector3& to) { return {to.x - from.x, to.y - from.y, 0.0f, 0.0f}; }

}  // namespace

void AGNPCCrowNode::StartCircling() {
  if (circlingRadius_ > 0.0f && orbitRadius_ == 0.0f) {
    circling_ = true;
    radius_ = circlingRadius_;
  }
}

void AGNPCCrowNode::StartOrbit() {
  if (circlingRadius_ == 0.0f && orbitRadius_ > 0.0f) {
    orbit_ = true;
    radius_ = orbitRadius_;
  }
}

void AGNPCCrowNode::SetTurnRateVariable(Instance& bird) const {
  VariableRef(bird.handle, "npc_turnrate").SetFloat(turnSpeed_ / kRadiansPerDegree);
}

AGNPCCrowNode::Move AGNPCCrowNode::TakeOff(Instance& bird) {
  fallSpeed_ = turnSpeed_ = jitter_ = 0.0f;
  Vector3 direction = scareDirection_;
  if (startled_) {
    if (fleeDirection_.HasLengthXY()) direction = fleeDirection_;
  } else if (fleeAlongStart_ != 0) {
    direction = DirectionFromHeading(startAngles_.z);
  }
  if (direction.HasLengthXY()) {
    heading_ = HeadingOf(direction);
    GetFamilyProbeElements().Face(bird, Facing());
    way_ = ReadProbeHeading(bird, false);
    heading_ = way_.heading;
  }
  Move move;
  move.fire = true;
  move.facing = Facing();
  move.position = Plus(bird.position, Times(move.facing, flightSpeed_));
  move.position.z += FallCorrection(true);
  heightOffset_ = flightHeight_;
  StartCircling();
  StartOrbit();
  return move;
}

float AGNPCCrowNode::OwnFlightHeadingError(float heightError, float* climb, float* limit) {
  const Vector3 toTarget = Horizontal(position_, target_);
  const float horizontal = toTarget.LengthXY();
  const float towards = HeadingOf(toTarget);
  const float framesToTarget = flightSpeed_ > 0.0f ? horizontal / flightSpeed_ : kDefaultFrames;
  const float descentFrames = *climb != 0.0f ? (target_.z - position_.z + kDescentDepth) / *climb : kDefaultFrames;
  const float away = AngleDifference(heading_, fleeAlongStart_ != 0 ? startAngles_.z : HeadingOf(scareDirection_));
  if (startled_) return away;
  const bool circleFirst = framesToTarget < kApproachFrames && descentFrames >= kDescentFrames;
  if (goToTarget_ && !circleFirst) {
    if (framesToTarget >= kApproachFrames) {
      heightOffset_ = horizontal > kFarTarget ? kFarTargetHeight : std::clamp(heightOffset_, kLowestApproach, kHighestApproach);
    } else {
      heightOffset_ = 0.0f;
      // Spread the descent evenly over the frames that remain.
      if (descentFrames < kDescentFrames && heightError < 0.0f && framesToTarget > 0.0f)
        *climb = heightError / framesToTarget;
    }
    return AngleDifference(heading_, towards);
  }
  if (!(radius_ > 0.0f)) return away;
  if (goToTarget_) heightOffset_ = 0.0f;
  if (horizontal > kCircleReach * radius_) return AngleDifference(heading_, towards);
  float offset = kTangentTurn;
  if (horizontal < radius_ - kCircleMargin) offset += kTangentCorrection;
  if (horizontal > radius_ + kCircleMargin) offset -= kTangentCorrection;
  const float side = AngleDifference(towards, heading_) >= 0.0f ? 1.0f : -1.0f;
  const float error = AngleDifference(heading_, towards + side * offset);
  if (std::fabs(error) > kFlightTurnLimit && std::fabs(turnSpeed_) >= kFlightTurnLimit)
    *limit = std::fabs(turnSpeed_) + kRadiansPerDegree;
  return error;
}

AGNPCCrowNode::Move AGNPCCrowNode::Fly(Instance& bird) {
  float limit = kFlightTurnLimit;
  float speed = flightSpeed_;
  const float reference = goToTarget_ ? target_.z + kTargetClearance : groundHeight_;
  const float heightError = startled_ ? kStartledHeightError : heightOffset_ + reference - position_.z;
  float climb = heightError > 0.0f ? climbRate_ : std::max(heightError, -climbRate_);
  float error = AngleDifference(heading_, way_.heading);
  if (std::fabs(error) > kAvoidanceError) {
    const float obstacle = way_.obstacleDistance;
    if (obstacle < kAvoidanceReach) {
      if (turnSpeed_ != 0.0f && error * turnSpeed_ < 0.0f) error = Sign(turnSpeed_) * kFlightTurnLimit;
      speed *= obstacle / kAvoidanceReach;
      limit = kAvoidanceReach / std::max(kSharpestAvoidance, obstacle) * kFlightTurnLimit;
    }
  } else {
    error = OwnFlightHeadingError(heightError, &climb, &limit);
  }
  float wanted = error;
  if (error >= limit && turnSpeed_ < 0.0f) wanted = turnSpeed_ + kTurnBackOff * limit;
  else if (error <= -limit && turnSpeed_ > 0.0f) wanted = turnSpeed_ - kTurnBackOff * limit;
  const float most = limit * FrameMultiplier(false);
  turnSpeed_ = std::clamp(wanted, -most, most);
  heading_ = WrapAngleTwoPi(heading_ + turnSpeed_);
  jitter_ = std::clamp(jitter_ + RandomFloatLcg(-kJitterStep, kJitterStep), -kJitterBound, kJitterBound);
  Move move;
  move.fire = true;
  move.facing = Facing();
  move.position = Plus(bird.position, Times(move.facing, speed * (1.0f + jitter_)));
  move.position.z += climb;
  StartCircling();
  SetTurnRateVariable(bird);
  return move;
}

AGNPCCrowNode::Move AGNPCCrowNode::Circle(Instance& bird) {
  if (!startled_ && radius_ > 0.0f) {
    const float toStart = AngleDifference(heading_, startAngles_.z);
    heading_ = std::fabs(toStart) <= kFlightTurnLimit ? startAngles_.z
                                                      : WrapAngleTwoPi(heading_ + Sign(toStart) * kFlightTurnLimit);
  }
  const float pace = radius_ > kFigureRadius ? kFigureRadius / radius_ : 1.0f;
  const float t = kTwoPi * static_cast<float>(NpcNow()) / kMsPerSecond * pace;
  const Vector3 facing = Facing();
  const Vector3 side = DirectionFromHeading(heading_ + kHalfPi);
  Vector3 point = Plus(target_, Times(side, Sin(kFigureSideRate * t) * radius_));
  point = Plus(point, Times(facing, Sin(kFigureForwardRate * t) * radius_ * kFigureForwardShare));
  point.z = groundHeight_ + heightOffset_ + Sin(kFigureHeightRate * t) * heightOffset_ * kFigureHeightShare;
  Vector3 step = Minus(point, bird.position);
  const float length = step.Length();
  const float most = flightSpeed_ * (1.0f + jitter_);
  if (length > most) step = Times(step, most / length);
  Move move;
  move.fire = true;
  move.facing = facing;
  move.position = Plus(bird.position, step);
  StartOrbit();
  SetTurnRateVariable(bird);
  return move;
}

AGNPCCrowNode::Move AGNPCCrowNode::Land(Instance& bird) {
  const float horizontal = Horizontal(bird.position, target_).LengthXY();
  const float frames = flightSpeed_ > 0.0f ? horizontal / flightSpeed_ : kDefaultFrames;
  const float factor = std::max(0.0f, std::min(frames, kLandingSteps - static_cast<float>(framesInState_))) / kLandingSteps;
  Move move;
  move.fire = true;
  move.facing = Facing();
  move.position = Plus(bird.position, Times(move.facing, factor * flightSpeed_ * (1.0f + jitter_)));
  move.position.z += groundDifference_ < -2.0f * climbRate_ ? -climbRate_ : groundDifference_ * 0.5f;
  if (groundFound_ && groundDifference_ > 0.0f) move.position.z += groundDifference_;
  return move;
}

}  // namespace zyn::nodes
