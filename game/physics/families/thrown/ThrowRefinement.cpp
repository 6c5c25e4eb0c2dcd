/*
 * Corrects a throw one arc at a time by scaling either its vertical or its horizontal part. Pass
 * sends hits short of or near the target to HitBranch, which raises the throw and later settles
 * it, and everything else to MissBranch, which scores the arc and adjusts it. raiseCount_ links
 * the two: while it is not zero, misses leave the vertical part alone and correct only the
 * horizontal one.
 */
#include "game/physics/families/thrown/ThrowRefinement.h"

#include <algorithm>
#include <cmath>

namespace zyn {

namespace {

/// Hits on surfaces facing at least this much along gravity are overhangs.
constexpr float kOverhangFacing = 0.3f;
constexpr float kRaise = 1.25f;
constexpr float kOverhangLower = 0.75f;
constexpr float kSettleHalve = 0.5f;
constexpr float kSettleLower = 0.75f;
constexpr float kSettleLowLimit = 2.0f;
constexpr float kSettleHighLimit = 12.0f;
constexpr float kSettleDrop = 5.0f;
constexpr float kSettleClimb = 3.0f;
/// The apex must stand this share of the distance above the target.
constexpr float kApexMargin = 0.05f;
constexpr float kFirstPassesLimit = 0.67f;
constexpr uint32_t kLimitedPasses = 2;
constexpr float kLeastScale = 0.01f;
constexpr float kMostScale = 0.99f;
constexpr float kLeastGrowth = 0.01f;
constexpr float kLongStride = 10.0f;
constexpr float kBigGrowth = 0.1f;
constexpr float kStrideGrowth = 1.1f;
constexpr float kSmallShrink = 0.25f;

float DotThrow(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector3 Scaled(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s, 0.0f}; }
Vector3 Between(const Vector3& from, const Vector3& to) { return {to.x - from.x, to.y - from.y, to.z - from.z, 0.0f}; }
/// a / b, or 0 where b is 0 (a target at the end of the arc or on the start).
float Ratio(float a, float b) { return b != 0.0f ? a / b : 0.0f; }

}  // namespace

ThrowRefinement::ThrowRefinement(const ThrowFrame& frame, const Vector3& vertical, const Vector3& horizontal,
                                 float adjustFactor, float tolerance)
    : frame_(frame), vertical_(vertical), horizontal_(horizontal), adjust_(adjustFactor),
      halfTolerance_(tolerance * 0.5f) {}

Vector3 ThrowRefinement::Velocity() const {
  return {vertical_.x + horizontal_.x, vertical_.y + horizontal_.y, vertical_.z + horizontal_.z, 0.0f};
}

void ThrowRefinement::Pass(const ArcOutcome& arc, uint32_t pass) {
  // Positive when the arc ended short of the target, negative when it went past.
  const float along = DotThrow(frame_.aim, Between(arc.end, frame_.target));
  if (arc.hit && along > -halfTolerance_) {
    HitBranch(arc);
  } else {
    MissBranch(arc, pass);
  }
}

void ThrowRefinement::HitBranch(const ArcOutcome& arc) {
  const float facing = DotThrow(frame_.down, arc.hitNormal);
  if (facing >= kOverhangFacing) {
    // An overhang met in the middle of a run of raises means the raising went too high, so the
    // throw settles at once. In the other cases the vertical part is just cut to 0.75.
    if (settled_ || raiseCount_ < 1 || raiseCount_ > kRaises) {
      vertical_ = Scaled(vertical_, kOverhangLower);
      return;
    }
    raiseCount_ = kRaises + 1;
    Settle(true);
    return;
  }
  // Kept so that Settle can return to the height the throw had before the raises.
  if (raiseCount_ == 0) firstVertical_ = vertical_;
  ++raiseCount_;
  if (raiseCount_ <= kRaises) {
    vertical_ = Scaled(vertical_, kRaise);
    return;
  }
  // Five raises multiply the vertical part by about 3.05; the sixth hit restores it and settles,
  // and further hits only lower it.
  Settle(raiseCount_ == kRaises + 1);
}

void ThrowRefinement::Settle(bool justSettled) {
  if (justSettled) {
    vertical_ = firstVertical_;
    settled_ = true;
  }
  const float k = vertical_.z;
  // Already low enough to stay as it is. Repeated calls take 16 to 12, 9, 4.5, 2.25 and 1.125, and
  // then stop here.
  if (k > 0.0f && k < kSettleLowLimit) return;
  if (k >= kSettleLowLimit) {
    vertical_ = Scaled(vertical_, k < kSettleHighLimit ? kSettleHalve : kSettleLower);
    return;
  }
  if (frame_.rise < 0.0f) {
    vertical_.z = k - kSettleDrop;
  } else if (frame_.rise > 0.0f) {
    vertical_ = Scaled(firstVertical_, kSettleClimb);
    // A zero count lets the raises begin again from the tripled part, which the next wall hit
    // records as the new first one.
    raiseCount_ = 0;
  } else {
    vertical_ = Scaled(vertical_, kSettleHalve);
  }
}

void ThrowRefinement::MissBranch(const ArcOutcome& arc, uint32_t pass) {
  const Vector3 toTarget = Between(arc.end, frame_.target);
  const float along = DotThrow(frame_.aim, toTarget);
  const float vMiss = DotThrow(frame_.down, toTarget);
  // How far the apex stands above the target, less 5% of the distance. With distance 10 and an
  // apex 0.5 below the target this is -0.5 - 0.5 = -1.
  const float apexMargin = DotThrow(frame_.down, Between(arc.apex, frame_.target)) - kApexMargin * frame_.distance;
  if (raiseCount_ == 0 && apexMargin < 0.0f) {
    // For that margin of -1, a target 2 above the start and adjust_ 0.5, f is 1 / (-1 + 2) * 0.5 =
    // 0.5, so the vertical part grows by half.
    float f = Ratio(-apexMargin, apexMargin + std::fabs(frame_.fallToTarget)) * adjust_;
    // The divisor can be small or negative, so the first two passes keep the scale between 0.33
    // and 1.67.
    if (pass < kLimitedPasses) f = std::clamp(f, -kFirstPassesLimit, kFirstPassesLimit);
    vertical_ = Scaled(vertical_, 1.0f + f);
    return;
  }
  const float score = std::fabs(along) + std::fabs(vMiss);
  // Only a strictly lower score replaces the best, so the earlier of two equal arcs is kept. Arcs
  // returned above for a low apex are not scored.
  if (score < best_) {
    best_ = score;
    bestVelocity_ = Velocity();
    hasBest_ = true;
  }
  const Vector3 apexOffset = Between(frame_.start, arc.apex);
  // An apex farther out than the target means the arc is still climbing when it passes over, so
  // the reach is cut.
  const bool apexPassed = apexOffset.LengthSquaredXY() > frame_.horizontal * frame_.horizontal;
  if (apexPassed) {
    Shrink(along, true);
    return;
  }
  const float t = halfTolerance_;
  // With a half tolerance of 0.5, a vertical miss of 2 and 1 along the aim is handled here, while
  // 3 along the aim goes to AlongTests.
  if (raiseCount_ == 0 && std::fabs(vMiss) > t && (std::fabs(along) <= t || std::fabs(vMiss) > std::fabs(along))) {
    if (vMiss >= t) {
      vertical_ = Scaled(vertical_, 1.0f + Ratio(vMiss, frame_.distance - vMiss) * adjust_);
    } else {
      const float share = std::clamp(Ratio(std::fabs(vMiss), frame_.distance), 0.0f, 1.0f);
      vertical_ = Scaled(vertical_, std::clamp(1.0f - share * adjust_, kLeastScale, kMostScale));
    }
    return;
  }
  AlongTests(along);
}

void ThrowRefinement::AlongTests(float along) {
  const float t = halfTolerance_;
  if (along >= t) {
    const float g = std::clamp(Ratio(along, frame_.distance - along) * adjust_, kLeastGrowth, 1.0f);
    Vector3 longer = Scaled(horizontal_, 1.0f + g);
    // Large growth is held to a tenth when the target is under ten strides away. At distance 10, 2
    // short, adjust_ 1 and reach 8, g is 0.25 and longer is 10; since 10 < 100, the reach becomes
    // 8.8.
    if (frame_.horizontal < kLongStride * longer.LengthXY() && g > kBigGrowth) longer = Scaled(horizontal_, kStrideGrowth);
    horizontal_ = longer;
  } else if (along >= -t) {
    // The accepted arc replaces the best one whatever its score, because Result returns
    // bestVelocity_.
    bestVelocity_ = Velocity();
    hasBest_ = true;
    ended_ = true;
  } else {
    Shrink(along, false);
  }
}

void ThrowRefinement::Shrink(float along, bool apexPassed) {
  float w = std::clamp(Ratio(std::fabs(along), frame_.distance), 0.0f, 1.0f) * adjust_;
  if (apexPassed && w < kSmallShrink) w *= 2.0f;
  // At distance 10, 2 too far and adjust_ 1, w is 0.2 and the scale 0.8, or 0.6 when the apex was
  // past the target. The limits make sure the reach shrinks a little each time without reaching
  // zero or reversing.
  horizontal_ = Scaled(horizontal_, std::clamp(1.0f - w, kLeastScale, kMostScale));
}

}  // namespace zyn
