// The crow's state decision: startled by a near threat, able to land or bound to fly, and
// each state's way to the next, with the frame counts a state keeps.

#include "game/actiongraph/nodes/npc/CrowNode.h"

#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/Instance.h"

namespace zyn::nodes {

namespace {

/// A threat this fast scares from the far distance.
constexpr float kFullScareSpeed = 10.0f;
/// Landing needs ground nearer below than this.
constexpr float kLandingReach = 100.0f;
/// A bird flying this high above its ground must stay in the air.
constexpr float kMustFlyHeight = 150.0f;
/// Frames and chances of the ground states.
constexpr float kHopChance = 0.25f;
constexpr int32_t kRestAfterGroundFrames = 300;
constexpr int32_t kWalkAfterGroundFrames = 150;
constexpr float kRestOrWalkChance = 0.01f;
constexpr int32_t kRestFrames = 45;
constexpr int32_t kWalkSureFrames = 16;
constexpr float kWalkStopChance = 0.025f;
constexpr float kHopStopChance = 0.015f;
/// Frames of the short states.
constexpr int32_t kTakeOffFrames = 15;
constexpr int32_t kLandingFrames = 15;
constexpr float kLandedDifference = -2.0f;
constexpr int32_t kGoneAfterFrames = 300;
constexpr int32_t kDyingFrames = 150;
/// A drawable drawn this frame is in view.
constexpr uint8_t kDrawnThisFrame = InstanceDrawable::kDrawn | InstanceDrawable::kDrawnCounted;

bool InView(const Instance* bird) {
  const InstanceDrawable* drawable = InstanceDrawable::Of(bird);
  return drawable != nullptr && (drawable->flags & kDrawnThisFrame) != 0;
}

}  // namespace

void AGNPCCrowNode::Decide(const Instance& bird) {
  if (state_ <= kLanding && threatDistance_ < nearScare_ && framesInState_ > 0) startled_ = true;
  const int32_t next = NextState(bird);
  if (next == state_) {
    ++framesInState_;
    if (state_ <= kGroundWalk) ++framesOnGround_;
  } else {
    Enter(next);
  }
}

void AGNPCCrowNode::Enter(int32_t next) {
  state_ = next;
  accumulator_ = 0.0f;
  stateChanged_ = true;
  framesInState_ = 0;
  if (next > kGroundWalk) framesOnGround_ = 0;
}

int32_t AGNPCCrowNode::NextState(const Instance& bird) const {
  // Gone is for good, even for a bird killed after it went.
  if (dead_ && state_ != kDying && state_ != kGone) return kDying;
  const float scareDistance = nearScare_ + (farScare_ - nearScare_) * threatSpeed_ / kFullScareSpeed;
  const bool threatNear = threatDistance_ < scareDistance;
  const bool canLand = !startled_ && heightOffset_ == 0.0f && groundDifference_ < kLandingReach && groundFound_;
  const bool mustFly = startled_ || heightOffset_ > kMustFlyHeight;
  const bool noGround = !groundFound_ && framesInState_ > 0;
  const bool stay = stayOnGround_ != 0;
  switch (state_) {
    case kStart:
      return kGroundIdle;
    case kGroundIdle: {
      if (stay) return kGroundRest;
      if (mustFly || noGround) return kTakeOff;
      // Only the chance of the first test that applies is drawn.
      if (!way_.blocked && threatNear && Random() < kHopChance) return kGroundHop;
      if (framesOnGround_ > kRestAfterGroundFrames && Random() < kRestOrWalkChance) return kGroundRest;
      if (!way_.blocked && framesOnGround_ > kWalkAfterGroundFrames && Random() < kRestOrWalkChance) return kGroundWalk;
      return kGroundIdle;
    }
    case kGroundRest:
      if (mustFly || noGround) return kTakeOff;
      return framesInState_ > kRestFrames && !stay ? kGroundIdle : kGroundRest;
    case kGroundWalk:
      if (!stay && (mustFly || noGround)) return kTakeOff;
      return !way_.blocked && !tooFarFromHome_ && (framesInState_ < kWalkSureFrames || Random() >= kWalkStopChance)
                 ? kGroundWalk
                 : kGroundIdle;
    case kGroundHop:
      if (!stay && (mustFly || tooFarFromHome_ || noGround)) return kTakeOff;
      return !way_.blocked && (!threatNear || Random() >= kHopStopChance) ? kGroundHop : kGroundIdle;
    case kTakeOff:
      return framesInState_ > kTakeOffFrames ? kFlight : kTakeOff;
    case kFlight:
    case kCircling: {
      if (startled_ && !InView(&bird) && framesInState_ > kGoneAfterFrames)
        return kGone;
      if (canLand) return kLanding;
      if (state_ == kFlight) return circling_ && !startled_ ? kCircling : kFlight;
      return !circling_ || startled_ ? kFlight : kCircling;
    }
    case kLanding:
      if (mustFly || noGround) return kTakeOff;
      return framesInState_ > kLandingFrames && groundDifference_ > kLandedDifference ? kGroundIdle : kLanding;
    case kDying:
      return framesInState_ > kDyingFrames ? kGone : kDying;
    default:
      return kGone;
  }
}

}  // namespace zyn::nodes
