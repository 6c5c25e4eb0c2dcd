// The crow on the ground: turning on the spot towards where its probes point, walking a step
// at a time, and hopping away from a near threat, each move kept within its home range.

#include <algorithm>
#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/actiongraph/nodes/npc/CrowNode.h"

namespace zyn::nodes {

namespace {

/// Degrees a ground turn covers per frame.
constexpr float kGroundTurnDegrees = 5.0f;
/// The least turn (in frames) of a bird too far from home.
constexpr float kHomewardTurnFrames = 25.0f;
/// The most frames of the random turn a walk starts with.
constexpr uint32_t kWalkStartTurnFrames = 10;
/// Walks and hops take their probes' turn this often.
constexpr int32_t kGroundProbeFrames = 15;
constexpr float kWalkStep = 2.0f;
constexpr float kMinHopSpeed = 0.5f;
constexpr float kMaxHopSpeed = 6.5f;
/// The obstacle distance of a hop whose forward probe hits nothing.
constexpr float kOpenHopDistance = 999.0f;

float RandomSign() { return RandomIntInRange(0, 1) != 0 ? 1.0f : -1.0f; }

}  // namespace

Vector3 AGNPCCrowNode::Facing() const { return DirectionFromHeading(heading_); }

bool AGNPCCrowNode::MayMove(const Instance& bird) const {
  if ((bird.flags & Instance::kDisabled) != 0) return false;
  const bool attached = (bird.flags & Instance::kAttached) != 0 && bird.parent != nullptr;
  return !attached || (bird.parent->flags & Instance::kDisabled) == 0;
}

AGNPCCrowNode::Move AGNPCCrowNode::Motion(Instance& bird) {
  switch (state_) {
    case kGroundIdle: return GroundTurnOrWalk(bird, false);
    case kGroundWalk: return GroundTurnOrWalk(bird, true);
    case kGroundHop: return Hop(bird);
    case kTakeOff: return TakeOff(bird);
    case kFlight: return Fly(bird);
    case kCircling: return Circle(bird);
    case kLanding: return Land(bird);
    default: return {};
  }
}

void AGNPCCrowNode::TakeProbeTurn(bool entering, bool walking) {
  const float difference = AngleDifference(heading_, way_.heading) / kRadiansPerDegree;
  if (difference != 0.0f) {
    remainingTurn_ = std::fabs(difference) / kGroundTurnDegrees;
    turnSign_ = difference > 0.0f ? 1.0f : -1.0f;
    if (!walking && tooFarFromHome_) remainingTurn_ = std::max(remainingTurn_, kHomewardTurnFrames);
  } else if (walking && entering) {
    remainingTurn_ = static_cast<float>(RandomIntInRange(0, kWalkStartTurnFrames));
    turnSign_ = RandomSign();
  } else if (!walking && tooFarFromHome_) {
    remainingTurn_ = kHomewardTurnFrames;
    turnSign_ = RandomSign();
  }
}

void AGNPCCrowNode::Turn() {
  if (!(remainingTurn_ > 0.0f)) return;
  const float step = std::min(remainingTurn_, FrameMultiplier(false));
  heading_ = WrapAngleTwoPi(heading_ + turnSign_ * kGroundTurnDegrees * kRadiansPerDegree * step);
  remainingTurn_ -= step;
}

AGNPCCrowNode::Move AGNPCCrowNode::GroundTurnOrWalk(Instance& bird, bool walking) {
  const bool entering = stateChanged_ && framesInState_ == 0;
  if (walking ? framesInState_ % kGroundProbeFrames == 0 : entering) TakeProbeTurn(entering, walking);
  Turn();
  Move move;
  move.fire = move.homeCheck = true;
  move.facing = Facing();
  move.position = walking ? Plus(bird.position, Times(move.facing, kWalkStep)) : bird.position;
  move.position.z += FallCorrection(false);
  return move;
}

AGNPCCrowNode::Move AGNPCCrowNode::Hop(Instance& bird) {
  const bool probing = framesInState_ % kGroundProbeFrames == 0 || remainingTurn_ > 0.0f;
  const float span = std::max(1.0f, farScare_ - nearScare_);
  const float closeness = std::clamp((farScare_ - threatDistance_) / span, 0.0f, 1.0f);
  const float speed = kMinHopSpeed + closeness * (kMaxHopSpeed - kMinHopSpeed);
  Vector3 direction = scareDirection_;
  if (probing && way_.found && AngleDifference(heading_, way_.heading) != 0.0f) {
    const float obstacle = way_.obstacleDistance > 0.0f ? way_.obstacleDistance : kOpenHopDistance;
    const float t = std::clamp((kBlockedDistance - obstacle) / kBlockedDistance, 0.0f, 1.0f);
    const Vector3 blend = Plus(Times(DirectionFromHeading(way_.heading), t), Times(scareDirection_, 1.0f - t));
    direction = UnitOr(blend, scareDirection_);
  }
  if (scareDirection_.HasLengthXY()) heading_ = HeadingOf(scareDirection_);
  Move move;
  move.fire = move.homeCheck = true;
  move.position = Plus(bird.position, Times(direction, speed));
  move.position.z += FallCorrection(false);
  move.facing = scareDirection_;
  return move;
}

}  // namespace zyn::nodes
