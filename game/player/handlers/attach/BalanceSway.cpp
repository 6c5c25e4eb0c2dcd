// The balance sway's seeding and reseeding (entries 40 and 42), the lean the movement goal
// asks for, and the attach heading of a lean (entry 41).

#include <algorithm>
#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/attach/BalanceState.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/handlers/markup/MarkupGeometry.h"
#include "game/player/services/input/PlayerControlState.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/statecontrol/StateControl.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace balance_sway {

using namespace activity;

/// Entry 387: the sway code.
constexpr int16_t kEntrySwayCode = 387;
/// Tuning: the lean angles (degrees) and the lean flags.
constexpr uint32_t kMinimumLean = 5268, kMaximumLean = 5272, kLeanFlags = PlayerRecordField::kBalanceFlags;
constexpr int32_t kKeepLeanValue = 1 << 0, kScaleLeanBySpeed = 1 << 1, kLeanAttachHeading = 1 << 2;
/// The start delay of a code-990 sway whose lean value is not kept.
constexpr float kHeldStartDelay = 1000.0f;
/// A heading within this of square to the segment keeps the hang side.
constexpr float kSideDeadZone = 0.001f;
constexpr int32_t kBeamSideAlong = 1, kBeamSideAgainst = 2;
/// The markup kinds whose hang side follows her heading each frame.
constexpr uint32_t kFollowHeadingKinds = 0xb010000;
constexpr uint32_t kBlendFirst = 1, kBlendSecond = 2;

float TuningDegrees(const Player& player, uint32_t offset) { return TuningFloat(player, offset) * kRadiansPerDegree; }


// The start delay, durations and sway angle of a new sway from the block.
void DrawSway(BalanceState& b, const Player& player, const BalanceTuning& t, int32_t code) {
  // Code 990 starts with no delay and no sway angle, yet the durations and the sign are still
  // drawn.
  const bool now = code == BalanceState::kLeanNowCode;
  b.startDelay = now ? 0.0f : t.Short(player, BalanceTuning::kStartDelay);
  b.firstDuration = RandomFloatInRange(t.Short(player, BalanceTuning::kFirstDurationLow),
                                       t.Short(player, BalanceTuning::kFirstDurationHigh));
  b.secondDuration = RandomFloatInRange(t.Short(player, BalanceTuning::kSecondDurationLow),
                                        t.Short(player, BalanceTuning::kSecondDurationHigh));
  const float r = RandomFloatInRange(0.0f, 1.0f);
  b.swayAngle = now ? 0.0f
                    : RandomFloatInRange(t.Float(player, BalanceTuning::kMinimumAngle),
                                         t.Float(player, BalanceTuning::kMaximumAngle)) *
                          kRadiansPerDegree;
  // The sign is drawn apart from the size: r = 0.3 sets the flag and turns a 2 degree draw into -2
  // degrees, while r = 0.5 leaves it positive.
  b.signFlag = r < 0.5f ? 1 : 0;
  if (b.signFlag != 0) b.swayAngle = -b.swayAngle;
  b.swayOffset = 0.0f;
}

// k is the segment direction dotted with her facing. Inside the dead zone neither field changes,
// so a body square to the beam does not flip between sides; outside it, side and offset change as
// a pair.
void SetSide(PlayerLocomotion& l, float k) {
  if (k < -kSideDeadZone) {
    l.attachedSide = kBeamSideAgainst;
    l.facingOffset = kPi;
  } else if (k > kSideDeadZone) {
    l.attachedSide = kBeamSideAlong;
    l.facingOffset = 0.0f;
  }
}

}  // namespace balance_sway

float BalanceState::MoveGoalLean(const BalanceState& b, const Instance& instance, bool useSpeed) {
  using namespace balance_sway;
  const Player* player = Player::Of(&instance);
  const float m = player != nullptr ? player->stickMagnitude : 0.0f;
  // A missing player also counts as a stick at rest, so the pointer is not used below.
  if (m <= 0.0f) return b.leanEstimate;
  const float e = WrapAnglePi(player->moveHeading - b.referenceHeading);
  if (!useSpeed) return e;
  // The magnitude shrinks the sideways part of the goal: 30 degrees off at half stick gives
  // asin(0.5 x 0.5), about 14.5 degrees.
  const float t = SafeAsin(Sin(e) * m);
  // Asin only reaches 90 degrees either way, so a goal pointing backward is mirrored into the rear
  // half: 150 degrees at full stick gives t = 30, wraps 210 to -150 and returns 150.
  return std::fabs(e) > kHalfPi ? -WrapAnglePi(t + kPi) : t;
}

// Reads the reference heading without setting it, so that heading must already be in the record.
// The general reset comes first, and code 990 then overwrites parts of it.
void BalanceState::Seed(BalanceState& b, StateControl* ctx) {
  using namespace balance_sway;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  const BalanceTuning t = SelectTuning(ctx);
  const int32_t code = ReadInt(ctx, kEntrySwayCode, 0);
  const int32_t flags = TuningInt(*player, kLeanFlags);
  b.goalHeading = player->moveHeading;
  b.elapsedTime = b.unstableTime = b.swayOffset = b.lastChangeTime = 0.0f;
  b.fullLeanTime = b.timeSinceStop = b.stillTime = 0.0f;
  b.headingError = b.leanOutput = 0.0f;
  b.lastSide = 0;
  b.offBalance = 0;
  b.leanSide = kNoLean;
  b.leanEstimate = MoveGoalLean(b, *ctx->owner, (flags & kScaleLeanBySpeed) != 0);
  // Starting value for the running mean; factors P = 0.5 and Q = 20 would give (2 - 0.5) x 20 = 30
  // frames.
  b.swayStep = (2.0f - t.Float(*player, BalanceTuning::kStepFactorP)) * t.Float(*player, BalanceTuning::kStepFactorQ);
  DrawSway(b, *player, t, code);
  StateAnimLayer* layer = GetStateControlOwner().Layer(*ctx->owner, 0);
  b.mirrorFlag = layer != nullptr && layer->Flag20() ? 1 : 0;
  b.leanTarget = b.leanVelocity = b.lean = b.slopeValue = 0.0f;
  if (layer != nullptr) {
    layer->SetParameter(kBlendFirst, 0.0f);
    layer->SetParameter(kBlendSecond, 0.0f);
  }
  if (code != kLeanNowCode) return;
  float estimate = WrapAnglePi(ctx->owner->rotation.z - b.referenceHeading);
  // Facing either way along the beam counts as no lean, so angles past a right angle are folded by
  // half a turn: 120 degrees becomes -60.
  if (std::fabs(estimate) > kHalfPi) estimate = WrapAnglePi(estimate + kPi);
  b.leanEstimate = estimate;
  // The lean is the share of a right angle with the opposite sign of the estimate: -60 degrees
  // gives +0.67 and the second side, +60 gives -0.67 and the first. Exactly 0 leaves no side.
  float d = std::min(std::fabs(estimate) / kHalfPi, 1.0f);
  if (estimate > 0.0f) {
    d = -d;
    b.leanSide = kLeanFirst;
  } else if (estimate < 0.0f) {
    b.leanSide = kLeanSecond;
  }
  if ((flags & kKeepLeanValue) != 0) {
    b.leanTarget = d;
  } else {
    b.leanTarget = 0.0f;
    // Replaces the zero delay that DrawSway chose for this code, so it has to come after that
    // call.
    b.startDelay = kHeldStartDelay;
  }
  b.lean = d;
  if (layer != nullptr) layer->SetParameter(kBlendFirst, d);
}

// Returns false both when there is no usable segment and when the heading is unchanged. In the
// second case the side, segment and headings have still been written.
bool BalanceState::Reseed(BalanceState& b, StateControl* ctx) {
  using namespace balance_sway;
  Player* player = PlayerOf(ctx);
  const Markup* target = player != nullptr ? TargetMarkup(*player) : nullptr;
  if (target == nullptr) return false;
  // The whole part of the parameter is the segment's index, so 2.7 lies on segment 2.
  const int32_t segment = static_cast<int32_t>(std::floor(player->attachParameter));
  Vector3 a, e;
  if (!MarkupGeometry::SegmentEnds(*target, segment, &a, &e)) return false;
  const Vector3 d = NormalOrZero(Sub(e, a));
  PlayerLocomotion& l = player->locomotion;
  // Must run before the reference heading is computed, which adds the offset chosen here: a
  // segment heading of 30 degrees walked against becomes 210, wrapped to -150.
  SetSide(l, Dot3(d, DirectionFromHeading(ctx->owner->rotation.z)));
  const float before = b.referenceHeading;
  b.segment = segment;
  b.referenceHeading = WrapAnglePi(HeadingOf(d) + l.facingOffset);
  b.travelHeading = b.referenceHeading;
  b.oppositeHeading = WrapAnglePi(b.referenceHeading + kPi);
  // An exact comparison works because the same segment and side recompute the same value; without
  // this return a new sway would be drawn on each call.
  if (b.referenceHeading == before) return false;
  DrawSway(b, *player, BalanceTuning{BalanceTuning::kDefaultBlock}, ReadInt(ctx, kEntrySwayCode, 0));
  return true;
}

void Balance_Sway_Enter(StateControl* ctx) {
  using namespace balance_sway;
  if (BalanceState* b = GetBalanceState(ctx)) BalanceState::Seed(*b, ctx);
}

void Balance_Lean(StateControl* ctx) {
  using namespace balance_sway;
  Player* player = PlayerOf(ctx);
  const BalanceState* b = GetBalanceState(ctx);
  if (player == nullptr || b == nullptr) return;
  float& heading = player->candidateTarget.attachHeading;
  if ((TuningInt(*player, kLeanFlags) & kLeanAttachHeading) == 0) {
    heading = player->moveHeading;
    return;
  }
  // FollowLayerMirror flips the mirror flag and the lean's sign together, so the two reversals
  // cancel here and the heading stays on the same side of her body.
  float s = b->mirrorFlag != 0 ? 1.0f : -1.0f;
  if (b->lean < 0.0f) s = -s;
  // A lean of 0.5 is asin 30 degrees, a third of the range; with a maximum of 30 degrees it turns
  // the heading by 10.
  const float t = SafeAsin(std::fabs(b->lean)) / kHalfPi * s * TuningDegrees(*player, kMaximumLean);
  const float minimum = TuningDegrees(*player, kMinimumLean);
  // The minimum applies even at zero lean, so the heading is then still turned off her body by
  // that angle, on the side s gives.
  heading = ctx->owner->rotation.z + (std::fabs(t) >= minimum ? t : s * minimum);
}

void Balance_Track_Update(StateControl* ctx) {
  using namespace balance_sway;
  Player* player = PlayerOf(ctx);
  BalanceState* b = GetBalanceState(ctx);
  const Markup* target = player != nullptr ? TargetMarkup(*player) : nullptr;
  if (target == nullptr || b == nullptr) return;
  Vector3 a, e;
  if (!MarkupGeometry::SegmentEnds(*target, static_cast<int32_t>(std::floor(player->attachParameter)), &a, &e)) return;
  const Vector3 d = Sub(e, a);
  PlayerLocomotion& l = player->locomotion;
  // The axis is renewed only when the reference heading changes; otherwise the stick frame below
  // keeps using the one already stored. It follows the segment's own direction, whichever side she
  // hangs on.
  if (BalanceState::Reseed(*b, ctx)) l.targetAxis = NormalOrZero(d);
  if ((target->flags & kFollowHeadingKinds) != 0) SetSide(l, Dot3(d, DirectionFromHeading(ctx->owner->rotation.z)));
  const Vector3& tangent = l.targetAxis;
  // A zero or vertical tangent has no level side axis, so no frame is set for it, nor for an owner
  // without an input device.
  if (tangent.LengthSquaredXY() > 0.0f && GetPlayerControlState().InputDevice(*ctx->owner) >= 0) {
    const Vector3 side = NormalOrZero(Cross({0.0f, 0.0f, 1.0f, 0.0f}, tangent));
    GetPlayerControlState().SetStickFrame(*ctx->owner, tangent, side, {0.0f, 0.0f, -1.0f, 0.0f});
  }
}

}  // namespace zyn
