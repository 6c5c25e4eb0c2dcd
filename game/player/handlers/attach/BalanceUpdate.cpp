// The balance sway's per-frame step (entry 40 Update): the random sway she counters with the
// stick, the lean that follows the heading error, the off-balance flag and layer 0's blends.

#include <algorithm>
#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/attach/BalanceState.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/handlers/markup/MarkupGeometry.h"
#include "game/player/services/world/PlayerLedgeSettings.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace balance_update {

using namespace activity;

/// Entries: the turn rate and the hold time.
constexpr int16_t kEntryTurnRate = 10, kEntryHoldTime = 386;
/// Tuning: the lean target and hold gains, the lean acceleration per frame, the lean rate and
/// the balance flags.
constexpr uint32_t kLeanTargetGain = PlayerRecordField::kBalanceLean, kLeanHoldGain = kLeanTargetGain + 4,
                   kLeanAcceleration = kLeanTargetGain + 8, kLeanRate = kLeanTargetGain + 12;
constexpr uint32_t kBalanceFlags = PlayerRecordField::kBalanceFlags;
constexpr int32_t kScaleTargetBySpeed = 1 << 1, kNeedFullLean = 1 << 3;
/// A heading change within this of the estimate keeps the side.
constexpr float kSideChange = 0.1f;
/// The lean that counts as full, the hold time at or below which she is off balance at once.
constexpr float kFullLean = 0.99f, kShortHold = 1.0f;
/// The limits of the lean acceleration's damping while the shake holds the lean back.
constexpr float kLeastDamping = 0.1f;
/// The slope (30 degrees) that gives a full slope blend.
constexpr float kFullSlope = 0.5235988f;
/// Layer 0's motion modes: the lean alone; none and kept (nothing written); lean and slope.
constexpr uint8_t kModeLean = 7, kModeNone = 0, kModeKeep = 5, kModeLeanAndSlope = 23;
constexpr uint32_t kBlendFirst = 1, kBlendSecond = 2;
// A markup counts while its owner's handle is unset or live.
bool OwnerEmptyOrLive(const Markup* m, const InstanceHandle& handle) {
  return m != nullptr && (!handle.IsSet() || GetInstance(handle) != nullptr);
}

// The sway the block draws: its rate, flipping the sign flag (negative rate when set), and
// both durations.
void DrawFlippedSway(BalanceState& b, const Player& player, const BalanceTuning& t, float aMin, float aMax) {
  b.swayAngle = RandomFloatInRange(aMin, aMax);
  b.signFlag = b.signFlag != 0 ? 0 : 1;
  if (b.signFlag != 0) b.swayAngle = -b.swayAngle;
  b.firstDuration = RandomFloatInRange(t.Short(player, BalanceTuning::kFirstDurationLow),
                                       t.Short(player, BalanceTuning::kFirstDurationHigh));
  b.secondDuration = RandomFloatInRange(t.Short(player, BalanceTuning::kSecondDurationLow),
                                        t.Short(player, BalanceTuning::kSecondDurationHigh));
}

// The sway offset grows by the sway rate; past the limit on its own side, or when the first
// duration runs out, a new sway is drawn; when only the second runs out, a new rate.
void AdvanceSway(BalanceState& b, const Player& player, const BalanceTuning& t, float limit, float aMin, float aMax,
                 float f) {
  const bool passed = b.signFlag != 0 ? b.swayOffset < -limit : b.swayOffset > limit;
  if (passed) {
    b.swayOffset = limit * SignOf(b.swayOffset);
    DrawFlippedSway(b, player, t, aMin, aMax);
  } else if (b.firstDuration <= 0.0f) {
    DrawFlippedSway(b, player, t, aMin, aMax);
  } else if (b.secondDuration <= 0.0f) {
    b.swayAngle = RandomFloatInRange(aMin, aMax);
    if (b.signFlag != 0) b.swayAngle = -b.swayAngle;
    b.secondDuration = RandomFloatInRange(t.Short(player, BalanceTuning::kSecondDurationLow),
                                          t.Short(player, BalanceTuning::kSecondDurationHigh));
  }
  b.swayOffset += b.swayAngle * f;
}

// The sway pauses near the end of a ledge the samples found, and while another markup is her
// candidate.
bool SwayPaused(const Player& player, const StateControl* ctx) {
  const Markup* current = player.GetTarget();
  const LedgeActivityState* ledge = GetLedgeState(ctx);
  if (current != nullptr && ledge != nullptr && ledge->ledgeSamples != 0 &&
      GetPlayerLedgeSettings().Reaches(player, *current).farEnd >= ledge->clearanceAhead) {
    return true;
  }
  const TraversalTargetRecord& c = player.candidateTarget;
  return OwnerEmptyOrLive(c.markup, c.markupOwner) && c.markup != current;
}

// What the heading error gives this frame: the lean ratio r, the side D and the shake s.
struct Correction {
  float r = 0.0f;
  int32_t side = BalanceState::kNoLean;
  float shake = 0.0f;
  float cMin = 0.0f, cMax = 0.0f;  ///< the correction angles, narrowed by the shake
};

// The lean velocity follows v with at most `a` of change per frame, within +-R.
float FollowVelocity(float velocity, float v, float a, float rate) {
  if (a <= 0.0f) return v;
  if (v > velocity) return std::min({velocity + a, rate, v});
  if (v < velocity) return std::max({velocity - a, -rate, v});
  if (velocity > 0.0f) return std::max(velocity - a, 0.0f);
  if (velocity < 0.0f) return std::min(velocity + a, 0.0f);
  return 0.0f;
}

}  // namespace balance_update

float BalanceState::TargetHeading(const BalanceState& b, const Instance& instance, bool useSpeed) {
  using namespace balance_update;
  const Player* player = Player::Of(&instance);
  if (player == nullptr || player->stickMagnitude <= 0.0f) return b.goalHeading;
  if (useSpeed) return MoveGoalLean(b, instance, true) + b.referenceHeading;
  return player->moveHeading;
}

float BalanceState::SlopeAlong(const Markup& markup, float parameter, float heading) {
  using namespace balance_update;
  Vector3 a, e;
  if (!MarkupGeometry::SegmentEnds(markup, MarkupGeometry::SegmentOf(parameter), &a, &e)) return 0.0f;
  const Vector3 u = NormalOrZero(Sub(e, a));
  const Vector3 level = NormalOrZero(Vector3{u.x, u.y, 0.0f, 0.0f});
  return SafeAsin(u.z * Dot3(level, DirectionFromHeading(heading)));
}

void BalanceState::Update(BalanceState& b, StateControl* ctx) {
  using namespace balance_update;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  const Instance& owner = *ctx->owner;
  const float f = FrameStep();
  const BalanceTuning t = SelectTuning(ctx);
  const float limit = t.Radians(*player, BalanceTuning::kSwayLimit);
  const float aMin = t.Radians(*player, BalanceTuning::kMinimumAngle);
  const float aMax = t.Radians(*player, BalanceTuning::kMaximumAngle);
  Correction c;
  c.cMin = t.Radians(*player, BalanceTuning::kCorrectionMinimum);
  c.cMax = t.Radians(*player, BalanceTuning::kCorrectionMaximum);
  const uint8_t blockFlags = t.Byte(*player, BalanceTuning::kFlags);
  const int32_t flags = TuningInt(*player, kBalanceFlags);

  if (MarkupGeometry::SegmentOf(player->attachParameter) != b.segment) Reseed(b, ctx);

  b.elapsedTime += f;
  const bool delayed = b.startDelay > 0.0f;
  if (delayed) {
    b.startDelay -= f;
  } else {
    b.unstableTime += f;
    b.firstDuration -= f;
    b.secondDuration -= f;
  }
  const bool paused = SwayPaused(*player, ctx);
  if (paused && b.startDelay <= 0.0f) b.startDelay = t.Short(*player, BalanceTuning::kStartDelay);

  float hold = ReadFloat(ctx, kEntryHoldTime, 0.0f);
  if (hold <= 0.0f) hold = t.Short(*player, BalanceTuning::kHoldTime);
  float fullLeanLimit = t.Short(*player, BalanceTuning::kFullLeanLimit);

  if (paused) {
    b.swayOffset = 0.0f;
  } else if (!delayed) {
    AdvanceSway(b, *player, t, limit, aMin, aMax, f);
  }

  if (player->stickMagnitude > 0.0f) b.goalHeading = player->moveHeading;
  const float target = TargetHeading(b, owner, (flags & kScaleTargetBySpeed) != 0);
  const float e1 = WrapAnglePi(target - b.referenceHeading);
  const float e2 = WrapAnglePi(target - (b.swayOffset + b.referenceHeading));
  const float error = std::fabs(e2);

  if (delayed || paused) {
    b.stillTime += f;
  } else {
    if (std::fabs(WrapAnglePi(b.leanEstimate - b.swayOffset)) > error || b.unstableTime < b.timeSinceStop) {
      b.unstableTime = 0.0f;
    }
    const float m = WrapAnglePi(e1 - b.leanEstimate);
    bool changed = false;
    if (m < -kSideChange) {
      changed = b.lastSide == kLeanFirst;
      b.lastSide = kLeanSecond;
      b.leanEstimate = e1;
    } else if (m > kSideChange) {
      changed = b.lastSide == kLeanSecond;
      b.lastSide = kLeanFirst;
      b.leanEstimate = e1;
    }
    const float p = t.Float(*player, BalanceTuning::kStepFactorP);
    const float q = t.Float(*player, BalanceTuning::kStepFactorQ);
    const float d = b.elapsedTime - b.lastChangeTime;
    if (changed) {
      b.swayStep = d * (1.0f - p) + p * b.swayStep;
      b.lastChangeTime = b.elapsedTime;
    }
    if (q > b.swayStep && d < q) {
      c.shake = (q - b.swayStep) / q * t.Float(*player, BalanceTuning::kShakeGain);
      hold *= 1.0f - c.shake;
      fullLeanLimit *= 1.0f - c.shake;
      c.cMin = ClampFloat(c.cMin - c.shake, c.cMin / 4.0f, c.cMin);
      c.cMax = ClampFloat(c.cMax - c.shake, c.cMin, c.cMax);
    }
    if (error <= c.cMin) {
      b.stillTime += f;
    } else {
      const float range = c.cMax > c.cMin ? c.cMax - c.cMin : kPi;
      c.r = ClampFloat((error - c.cMin) / range, 0.0f, 1.0f);
      if (e2 > c.cMin) {
        c.side = kLeanFirst;
        c.r = -c.r;
      } else if (e2 < -c.cMin) {
        c.side = kLeanSecond;
      }
      if ((blockFlags & BalanceTuning::kKeepLeanSide) != 0 && c.cMax > error && b.leanSide != kNoLean &&
          b.leanSide != c.side) {
        c.side = b.leanSide;
        c.r = 0.0f;
        b.stillTime += f;
      } else {
        b.stillTime = 0.0f;
      }
      b.timeSinceStop += f;
      b.headingError = e2;
      bool full = std::fabs(b.lean) >= kFullLean;
      bool ok = true;
      if (full) {
        b.fullLeanTime += f;
        if (player->stickMagnitude > 0.0f && b.fullLeanTime < fullLeanLimit) ok = false;
      }
      if ((flags & kNeedFullLean) == 0) full = true;
      if (c.cMax < error || t.Short(*player, BalanceTuning::kUnstableLimit) < b.unstableTime || hold <= kShortHold) {
        b.offBalance = full && ok ? 1 : 0;
      }
    }
  }

  if (b.stillTime > 0.0f) {
    if (b.stillTime >= t.Short(*player, BalanceTuning::kStillLimit) && b.timeSinceStop > 0.0f) {
      b.timeSinceStop = 0.0f;
      b.leanSide = kNoLean;
      b.fullLeanTime = 0.0f;
      b.offBalance = 0;
      const bool against = b.signFlag != 0 ? b.swayOffset < 0.0f : b.swayOffset > 0.0f;
      if ((blockFlags & BalanceTuning::kRedrawAfterStop) != 0 && against) {
        // Drawn toward the other side: the flip below lands the sign on (offset > 0).
        b.signFlag = b.swayOffset > 0.0f ? 0 : 1;
        DrawFlippedSway(b, *player, t, aMin, aMax);
      }
    }
    b.unstableTime = 0.0f;
    b.headingError = WrapAnglePi(target - b.referenceHeading);
    if (paused) b.swayOffset = ClampFloat(e1, -limit, limit);
  }
  if (c.side != kNoLean && c.side != b.leanSide) b.leanSide = c.side;

  const Markup* current = player->GetTarget();
  const float slope = current != nullptr ? SlopeAlong(*current, player->attachParameter, b.referenceHeading) : 0.0f;

  const float g0 = t.Float(*player, BalanceTuning::kGainAtMinimum);
  const float g1 = t.Float(*player, BalanceTuning::kGainAtMaximum);
  float gain;
  if (g0 != g1) {
    if (c.cMin >= error) {
      gain = g0;
    } else if (error >= c.cMax) {
      gain = g1;
    } else {
      gain = g0 + (g1 - g0) * (error - c.cMin) / (c.cMax - c.cMin);
    }
  } else {
    gain = g0 > 0.0f ? g0 : 1.0f;
  }
  float rate = ReadFloat(ctx, kEntryTurnRate, 0.0f);
  if (rate <= 0.0f) rate = TuningFloat(*player, kLeanRate);
  if (rate <= 0.0f) rate = 1.0f;

  StateAnimLayer* layer = GetStateControlOwner().Layer(*ctx->owner, 0);
  const bool mirrored = layer != nullptr && layer->Flag20();
  b.mirrorFlag = mirrored ? 1 : 0;
  if (mirrored) c.r = -c.r;

  const float targetGain = TuningFloat(*player, kLeanTargetGain);
  const float holdGain = TuningFloat(*player, kLeanHoldGain);
  if (b.offBalance != 0) {
    float o = ClampFloat(-b.headingError / kHalfPi, -1.0f, 1.0f);
    if (mirrored) o = -o;
    b.leanTarget = SignOf(o) * std::sqrt(std::fabs(o)) * targetGain + b.lean * holdGain;
  } else {
    float g = b.timeSinceStop / hold;
    if (c.r < 0.0f) g = -g;
    b.leanTarget = c.r * targetGain + holdGain * g;
  }
  b.leanTarget = ClampFloat(b.leanTarget, -1.0f, 1.0f);

  float a = TuningFloat(*player, kLeanAcceleration) * f;
  if (c.shake > 0.0f) {
    if (std::fabs(b.lean) >= std::fabs(b.leanTarget)) {
      a *= ClampFloat(1.0f - c.shake, kLeastDamping, 1.0f);
    } else {
      a *= 1.0f + c.shake;
      rate *= 1.0f + c.shake;
    }
  }
  const float v = ClampFloat((b.leanTarget - b.lean) * gain, -rate, rate) * f;
  b.leanVelocity = FollowVelocity(b.leanVelocity, v, a, rate);
  b.lean = ClampFloat(b.lean + b.leanVelocity * f, -1.0f, 1.0f);
  b.leanOutput = b.lean * (c.cMax - c.cMin);
  if (!mirrored) b.leanOutput = -b.leanOutput;

  if (layer == nullptr) return;
  switch (layer->MotionMode()) {
    case kModeLean: layer->SetParameter(kBlendFirst, b.lean); break;
    case kModeNone:
    case kModeKeep: break;
    case kModeLeanAndSlope:
      b.slopeValue = ClampFloat(ClampFloat(-slope / kFullSlope, -1.0f, 1.0f), b.slopeValue - 1.0f, b.slopeValue + 1.0f);
      layer->SetParameter(kBlendFirst, b.lean);
      layer->SetParameter(kBlendSecond, b.slopeValue);
      break;
    default:
      b.lean = b.slopeValue = 0.0f;
      layer->SetParameter(kBlendFirst, 0.0f);
      layer->SetParameter(kBlendSecond, 0.0f);
      break;
  }
}

void Balance_Sway_Update(StateControl* ctx) {
  using namespace balance_update;
  if (BalanceState* b = GetBalanceState(ctx)) BalanceState::Update(*b, ctx);
}

}  // namespace zyn
