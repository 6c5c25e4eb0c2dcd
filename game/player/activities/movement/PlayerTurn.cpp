/*
 * Decides where the player should face and hands that to her facing controller, which most of the
 * turns here use instead of rotating the body themselves. SetUp records the starting heading and
 * camera, and opens the gate for one CanTurn; the per-frame turns then ask CanTurn, set the rate
 * with ApplyTurnRate and request a facing. Stick turns get their direction from
 * ComputeDesiredDirection, which smooths it, filters out rapid left-right reversals and caps the
 * total turn. The turn record in the state's work area carries headings, angles and filter history
 * from call to call, so the order of calls matters.
 */
#include "game/player/activities/movement/PlayerTurn.h"

#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/services/camera/PlayerCameraReads.h"
#include "game/player/services/input/PlayerControlState.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace player_turn {

using namespace activity;
using namespace PlayerTurn::Entry;

constexpr float kFilterMinChange = 0.01f;
constexpr float kFilterFullStick = 0.9f;
// In degrees, and far above the 180 that two vectors can differ by, so the angle test passes
// whatever the direction.
constexpr float kNoTargetLimit = 9999.9f;
// About 87 degrees, in radians.
constexpr float kCameraPitchLimit = 1.5184364f;
constexpr float kFacesIntoCover = 0.05f;
constexpr float kAimReach = 300.0f;

float FilterWindowDefault(const Player& p) { return TuningFloat(p, PlayerRecordField::kTurnFilterWindow); }

// The rotation delta about z through motion source 1.
void RotateHeadingBy(Player& player, float delta) {
  Euler d = player.instance->rotation;
  d.x = 0.0f;
  d.y = 0.0f;
  d.z = delta;
  player.RotateBy(d, kSourceForces);
}

Vector3 AimPoint(const StateControl* ctx, const Player& player, int32_t target, bool* found) {
  Instance& owner = *ctx->owner;
  *found = true;
  // Only the melee target can be missing. Other target values give a point 300 units along the
  // camera's view, or along the owner's forward when the camera cannot be read.
  if (target == 1) {
    Instance* melee = PlayerTurn::MeleeTargetOf(player);
    *found = melee != nullptr;
    return melee != nullptr ? melee->position : owner.position;
  }
  PlayerCameraState camera;
  const Vector3 direction = GetPlayerCameraReads().Read(owner, &camera) ? camera.viewDirection : ForwardOf(owner);
  return AddScaled(owner.position, direction, kAimReach);
}

}  // namespace player_turn

// A one-shot byte shared by all states, not kept per player: SetUp sets it and the next CanTurn
// that finds a player clears it.
uint8_t& PlayerTurn::GateBypass() {
  static uint8_t bypass = 0;
  return bypass;
}

void PlayerTurn::SetUp(StateControl* ctx, const char*) {
  using namespace activity;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  GateBypass() = 1;
  Instance& owner = *ctx->owner;
  TurnRecord& t = ctx->work.activity.turn;
  t.startFacing = ForwardOf(owner);
  t.turnedAngle = 0.0f;
  t.startHeading = HeadingOf(t.startFacing);
  t.turnTime = 0.0f;
  t.startRotation = owner.rotation.z;
  PlayerCameraState camera;
  // If the camera cannot be read, the start yaw and aim angle keep their earlier values.
  if (GetPlayerCameraReads().Read(owner, &camera)) {
    t.startCameraYaw = WrapAnglePi(camera.yaw);
    t.startCameraAngle = camera.aimAngle;
  }
  // A delayed turn starts frozen, and ApplyTurnRate releases it once the delay has passed. Both
  // entries must be positive, or the rate is not touched.
  if (ReadFloat(ctx, Entry::kRate, 0.0f) > 0.0f && ReadFloat(ctx, Entry::kDelay, 0.0f) > 0.0f) {
    player->facing.SetTurnRate(kFrozenRate);
  }
}

// Tells whether a turn may run now, and uses up the bypass on the way, so even a call whose result
// is ignored has an effect.
bool PlayerTurn::CanTurn(StateControl* ctx) {
  using namespace activity;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return false;
  bool result = true;
  bool truths[2] = {};
  if (GetPlayerNetwork().ReplicatedTruths(*ctx->owner, truths)) {
    const bool refused = truths[1] || truths[0];  // entry 655, then 654
    // The replicated refusal binds only a remotely controlled player, and it holds even on the
    // bypassed call.
    if (player->controlKind == Player::kControlRemote && refused) result = false;
  }
  if (GateBypass() != 0) {
    GateBypass() = 0;
    return result;
  }
  if (!result || !ReadBool(ctx, Entry::kAllowed, true)) return false;
  const float t = ctx->timeInState;
  const float latest = ReadFloat(ctx, Entry::kLatest, 0.0f);
  const float earliest = ReadFloat(ctx, Entry::kEarliest, 0.0f);
  const float maxAngle = ReadFloat(ctx, Entry::kMaxAngle, 0.0f);
  // A limit of 0 or less is off. The window includes its start and excludes its end: with earliest
  // 0.5 and latest 2, a turn may run at 0.5 but not at 2.
  if (latest > 0.0f && t >= latest) return false;
  if (earliest > 0.0f && t < earliest) return false;
  // The turned angle is the running total that ComputeDesiredDirection adds up in radians, while
  // the entry is in degrees.
  if (maxAngle > 0.0f && ctx->work.activity.turn.turnedAngle * kDegreesPerRadian >= maxAngle) return false;
  return true;
}

void PlayerTurn::ApplyTurnRate(StateControl* ctx) {
  using namespace activity;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  const float rate = ReadFloat(ctx, Entry::kRate, 0.0f);
  const float delay = ReadFloat(ctx, Entry::kDelay, 0.0f);
  if (delay <= 0.0f || rate <= 0.0f) return;
  player->facing.SetTurnRate(ctx->timeInState < delay ? kFrozenRate : rate * kRadiansPerDegree);
}

void PlayerTurn::ResetHeadingFilter(StateControl* ctx) {
  using namespace activity;
  const Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  TurnRecord& t = ctx->work.activity.turn;
  const uint32_t now = NowMs();
  // One millisecond back, so that a filter call at this same time is treated as a new sample and
  // not as a repeat.
  t.filterSampleTime = now - 1;
  t.filteredHeading = ctx->owner->rotation.z;
  t.reversalCount = 0;
  t.lastDelta = 0.0f;
  // As if the last reversal lay two windows back.
  t.reversalTime = now - static_cast<uint32_t>(static_cast<int32_t>(player_turn::FilterWindowDefault(*player) * 2.0f *
                                                                    1000.0f / 30.0f));
}

// Steadies a stick that flips quickly between left and right. It counts reversals of the heading
// change that follow each other within the window, and once the count exceeds the limit it blends
// each change with the one before. Directions pass through unchanged until then. The result keeps
// the length of the input.
Vector3 PlayerTurn::FilterDesiredDirection(StateControl* ctx, const Vector3& desired, float magnitude, bool force) {
  using namespace activity;
  const Player* player = PlayerOf(ctx);
  if (player == nullptr) return desired;
  TurnRecord& t = ctx->work.activity.turn;
  const float length = desired.Length();
  const float h = WrapAnglePi(HeadingOf(desired));
  const float d = WrapAnglePi(h - t.filteredHeading);
  const float p = t.lastDelta * d;
  const float window = ReadFloat(ctx, Entry::kFilterWindow, player_turn::FilterWindowDefault(*player));
  const float minSwing = ReadFloat(ctx, Entry::kFilterMinSwing, TuningFloat(*player, PlayerRecordField::kTurnFilterMinSwing));
  const int32_t limit = ReadInt(ctx, Entry::kFilterCount, TuningInt(*player, PlayerRecordField::kTurnFilterCount));
  const float damping = ReadFloat(ctx, Entry::kFilterDamping, TuningFloat(*player, PlayerRecordField::kTurnFilterDamping));
  const uint32_t now = NowMs();
  // A repeat at the same time must not count the same reversal twice, so it only gives back the
  // stored heading, or the input if the filter is not engaged. The unsigned cast makes a negative
  // limit huge, which keeps the filter off.
  if (now == t.filterSampleTime) {
    if (static_cast<uint32_t>(limit) < t.reversalCount) return Scale(DirectionFromHeading(t.filteredHeading), length);
    return desired;
  }
  // Elapsed time is in 30 Hz frames, the unit of the window: 200 ms is 6.
  const float elapsed = static_cast<float>(now - t.reversalTime) * 30.0f / 1000.0f;
  float u = d;
  // Keeps the largest change made so far in the present direction: a change of -0.1 after a peak
  // of -0.3 leaves the peak at -0.3.
  if ((d < 0.0f && t.peakDelta < d) || (d > 0.0f && d < t.peakDelta)) u = t.peakDelta;
  const float swing = std::fabs(WrapAnglePi(u - t.reversalPeak));
  const bool reversal = p < 0.0f && std::fabs(d) > player_turn::kFilterMinChange;
  uint32_t count = t.reversalCount;
  float scale = 1.0f;
  bool apply = false;
  // Turns of 90 degrees or more are not counted, nor are those with the stick at 0.9 or less
  // unless forced, so large deliberate changes do not engage the filter.
  if (reversal && minSwing * kRadiansPerDegree <= swing && std::fabs(d) < kHalfPi &&
      (magnitude > player_turn::kFilterFullStick || force) && elapsed <= window) {
    ++count;
    apply = true;
  }
  if (!apply) {
    if (count > 0 && elapsed <= 2.0f * window) {
      // After the window the damping fades out over a second one. With a window of 10 frames it is
      // at half strength after 15 and gone at 20, and beyond that the count starts again from 0.
      if (!reversal && elapsed > window) scale = ClampFloat(1.0f - (elapsed - window) / window, 0.0f, 1.0f);
      apply = true;
    } else {
      count = 0;
    }
  }
  Vector3 result = desired;
  float applied = d;
  float used = h;
  if (apply && count > static_cast<uint32_t>(limit)) {
    const float w = scale * damping;
    // With weight 0.8, a change of 0.2 after one of -0.02 becomes 0.04 - 0.016 = 0.024.
    float s = d * (1.0f - w) + w * t.lastDelta;
    // The old change may slow the new one but not turn it round. After a change of -0.1 the same
    // blend gives -0.04, so the heading stands still. The zero stored as the last change also
    // means the next call cannot see a reversal.
    if (d * s < 0.0f) s = 0.0f;
    used = WrapAnglePi(t.filteredHeading + s);
    result = Scale(DirectionFromHeading(used), length);
    applied = s;
  }
  // The reversal clock restarts at each reversal, including those that failed the counting tests.
  if (reversal) {
    t.reversalPeak = t.peakDelta;
    t.peakDelta = applied;
    t.reversalTime = now;
  } else {
    t.peakDelta = u;
  }
  t.filteredHeading = used;
  t.filterSampleTime = now;
  t.lastDelta = applied;
  t.reversalCount = count;
  return result;
}

void PlayerTurn::SnapHeadingToLink(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  const float h = WrapAnglePi(player->locomotion.grabLink.heading);
  // This rotates the body at once through a motion source, without the facing controller, its turn
  // rate or CanTurn.
  if (h != ctx->owner->rotation.z) player_turn::RotateHeadingBy(*player, h - ctx->owner->rotation.z);
}

void PlayerTurn::FaceWallNormal(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || !CanTurn(ctx)) return;
  ApplyTurnRate(ctx);
  // The normal points away from the wall, so half a turn is added to face it.
  player->facing.FaceHeading(HeadingOf(player->locomotion.wallNormal) + zyn::kPi);
}

void PlayerTurn::FaceLinkPoint(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || !CanTurn(ctx)) return;
  ApplyTurnRate(ctx);
  const MarkupLink& link = player->locomotion.grabLink;
  if (link.LiveMarkup() != nullptr) {
    player->facing.FacePoint(link.point);
  } else {
    // Once the markup is gone the facing request is dropped, so that she does not go on turning to
    // a stale point.
    player->facing.Clear();
  }
}

int32_t PlayerTurn::BoundControl(const StateControl* ctx) {
  return activity::ReadInt(ctx, Entry::kControl, kControlMoveDirection);
}

void PlayerTurn::FaceCoverWall(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || !CanTurn(ctx)) return;
  ApplyTurnRate(ctx);
  const MarkupLink& link = player->locomotion.coverLink;
  if (const Markup* markup = link.LiveMarkup()) {
    player->facing.FaceDirection(activity::Negate(markup->GetFrameZAt(link.position)));
  } else {
    player->facing.Clear();
  }
}

bool PlayerTurn::IsInCover(const StateControl* ctx) {
  const Instance& owner = *ctx->owner;
  return activity::OwnerBool(owner, "cover_crouch") || activity::OwnerBool(owner, "cover_standing_exploration") ||
         activity::OwnerBool(owner, "cover_standing");
}

void PlayerTurn::FaceAlongCover(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || !CanTurn(ctx)) return;
  const MarkupLink& link = player->locomotion.coverLink;
  const Markup* markup = link.LiveMarkup();
  // CanTurn has already run here, so the bypass is used up even outside cover, but the turn rate
  // and facing stay as they were.
  if (!IsInCover(ctx) || markup == nullptr) return;
  ApplyTurnRate(ctx);
  const Vector3 y = markup->GetFrameYAt(link.position);
  const Vector3 z = markup->GetFrameZAt(link.position);
  const Vector3 forward = QuaternionRotate(ctx->owner->GetRotationQuaternion(), {0.0f, -1.0f, 0.0f, 0.0f});
  // A forward that leans along the markup's z axis by more than about 3 degrees past perpendicular
  // gets no request.
  if (Dot3(forward, z) > player_turn::kFacesIntoCover) return;
  // The sign picks whichever end of the cover line she already faces more, so she never turns more
  // than a quarter circle for it.
  player->facing.FaceDirection(activity::Scale(y, SignOf(Dot3(forward, y))));
}

// Reads the bound control and passes its direction through the optional smoothing, the reversal
// filter (move direction only) and the cap on the total turn. It also updates the turn record, so
// calling it just to look at the direction changes later results.
Vector3* PlayerTurn::ComputeDesiredDirection(Vector3* out, StateControl* ctx, float* magnitude, bool smoothing) {
  using namespace activity;
  *out = {};
  *magnitude = 0.0f;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return out;
  const Instance& owner = *ctx->owner;
  const int32_t control = BoundControl(ctx);
  *magnitude = ReadControl(owner, kControlStickMagnitude).value;
  Vector3 d = RotateVectorAboutZ(ReadControl(owner, control).direction,
                                 TuningFloat(*player, PlayerRecordField::kDesiredCameraAngle) * kRadiansPerDegree);
  PlayerLocomotion& l = player->locomotion;
  if (smoothing) {
    const uint32_t now = NowMs();
    const float window = TuningFloat(*player, PlayerRecordField::kDesiredSmoothTime) * 33.333333f;
    // The tuning time is in 30 Hz frames, so 6 gives a window of 200 ms. Inside it the direction
    // may move only by the allowed angle per call; the first call after it takes the direction as
    // it is and opens a new window.
    if (static_cast<float>(now - l.smoothingStart) < window && l.hasSmoothedDirection) {
      const float reference = TuningFloat(*player, PlayerRecordField::kDesiredSmoothSpeed);
      const float speed = player->forceTable.GetBodyVelocity(PlayerForceTable::kFrameWorld).Length();
      const float share = reference > 0.0f ? ClampFloat(speed / reference, 0.0f, 1.0f) : 1.0f;
      const float slow = TuningFloat(*player, PlayerRecordField::kDesiredSmoothSlowFactor);
      const float fast = TuningFloat(*player, PlayerRecordField::kDesiredSmoothFastFactor);
      // The allowed angle slides between the two factors with her speed. A base of 10 degrees with
      // slow 2 and fast 1 allows 15 at half the reference speed.
      const float allowed =
          TuningFloat(*player, PlayerRecordField::kDesiredSmoothAngle) * kRadiansPerDegree * (slow + (fast - slow) * share);
      const float angle = AngleBetweenVectors(l.smoothedDirection, d);
      if (angle > allowed) {
        Vector3 axis = Cross(l.smoothedDirection, d);
        // Opposite directions have no usable axis between them, so a full about-turn is taken
        // without smoothing.
        if (axis.IsNormalizable()) {
          d = Scale(NormalOrZero(QuaternionRotate(Quaternion::FromAxisAngle(axis, allowed), l.smoothedDirection)),
                    d.Length());
        }
      }
      l.smoothedDirection = d;
    } else {
      l.smoothedDirection = d;
      l.hasSmoothedDirection = true;
      l.smoothingStart = now;
    }
  }
  if (control == kControlMoveDirection) d = FilterDesiredDirection(ctx, d, *magnitude, false);
  const float maxAngle = ReadFloat(ctx, Entry::kMaxAngle, 0.0f);
  TurnRecord& t = ctx->work.activity.turn;
  const float heading = HeadingOf(d);
  if (maxAngle > 0.0f && d.HasLengthXY()) {
    const float turned = WrapAnglePi(heading - t.lastDesiredHeading);
    // Changes add up whichever way they go, so swinging back and forth uses up the allowance too.
    // With a maximum of 90, changes of 60 and 40 total 100, and the direction is held at 90 from
    // the start heading, on the side of the latest change. CanTurn then refuses further turns.
    t.turnedAngle += std::fabs(turned);
    if (t.turnedAngle > maxAngle * kRadiansPerDegree) {
      const float sign = turned < 0.0f ? -1.0f : 1.0f;
      d = Scale(DirectionFromHeading(t.startHeading + sign * maxAngle * kRadiansPerDegree), *magnitude);
    }
  }
  // The heading from before the cap is stored, so the next change is measured from what the stick
  // asked for.
  t.lastDesiredHeading = heading;
  *out = d;
  return out;
}

void PlayerTurn::TurnToDesiredDirection(StateControl* ctx, bool smoothing) {
  using namespace activity;
  Player* player = PlayerOf(ctx);
  if (player == nullptr || !CanTurn(ctx)) return;
  ApplyTurnRate(ctx);
  float magnitude = 0.0f;
  Vector3 desired;
  ComputeDesiredDirection(&desired, ctx, &magnitude, smoothing);
  const float ahead = ReadFloat(ctx, Entry::kTurnAhead, 0.0f);
  TurnRecord& t = ctx->work.activity.turn;
  const float remaining = ReadFloat(ctx, Entry::kBlendTime, 0.0f) - t.turnTime;
  // The idle test comes after the direction is computed, so the filter and the smoothing are kept
  // up to date even when no turn follows.
  if (desired.IsNearZero() || magnitude == 0.0f) return;
  if (ahead != 0.0f) {
    if (remaining > 0.0f) {
      float current = player->facing.GetTurnRates().z;
      // The first blended frame moves the start heading by the turn-ahead angle and begins from
      // rate 0.
      if (t.turnTime == 0.0f) {
        t.startHeading += ahead * kRadiansPerDegree;
        current = 0.0f;
      }
      const float heading = HeadingOf(desired);
      // The rate spreads the heading change over the time left. From heading 0 with a turn-ahead
      // of 30 degrees, a target of 90 and 0.5 of blend time left, it is 60 / 0.5 = 120. Later
      // frames add only what the target has moved since, so a still target keeps the rate
      // constant.
      const float rate = WrapAnglePi(heading - t.startHeading) / remaining + current;
      t.startHeading = heading;
      t.turnTime += FrameStep();
      player->facing.Clear();
      player->facing.RotateByHeading(rate);
      return;
    }
    // After the blend its final rate carries on as spin, so the change to ordinary facing does not
    // begin from a standstill.
    player->facing.SetSpin(player->facing.GetTurnRates().z, true);
  }
  player->facing.FaceDirection(desired);
}

void PlayerTurn::TurnDesiredOrHoldIfStickIdle(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  if (ReadControl(*ctx->owner, kControlStickMagnitude).value == 0.0f) {
    player->facing.HoldCurrent(*ctx->owner);
    // Called only to use up the bypass, which would otherwise let a later turn skip its limits.
    CanTurn(ctx);
    return;
  }
  TurnToDesiredDirection(ctx, false);
}

// Publishes the camera's yaw offset in degrees and returns how it relates to the limit (in
// radians): 0 below it, 1 above it, 2 within it, 3 on the first frame and 4 without a limit.
int32_t PlayerTurn::TrackCameraYawOffset(StateControl* ctx, float limit, bool clamp) {
  using namespace activity;
  TurnRecord& t = ctx->work.activity.turn;
  Instance& owner = *ctx->owner;
  const bool first = !ReadBool(ctx, Entry::kTrackCamera, false) && ctx->framesInState <= 1;
  // Taking away a full turn and wrapping gives the camera yaw itself, so the first offset comes
  // from the aim angle alone.
  if (first) t.startRotation = WrapAnglePi(t.startCameraYaw - kTwoPi);
  PlayerCameraState camera;
  const float aimTerm = GetPlayerCameraReads().Read(owner, &camera) ? t.startCameraAngle - camera.aimAngle : 0.0f;
  const float offset = WrapAnglePi(t.startRotation - t.startCameraYaw) + aimTerm;
  const float published = -offset * kDegreesPerRadian;
  SetOwnerFloat(owner, kYawOffsetVariable, published);
  if (first) return 3;
  const float l = limit * kDegreesPerRadian;
  if (l == 0.0f) return 4;
  if (published >= -l && published <= l) return 2;
  const bool left = published < -l;
  if (!clamp) return left ? 0 : 1;
  SetOwnerFloat(owner, kYawOffsetVariable, left ? -l : l);
  // The overshoot is moved into the stored references, or the next call would report it again. At
  // a limit of 30 and an offset of 40 the excess is 10. The first two references shift together
  // and cancel out, while the raised start angle brings the offset back to 30.
  const float excess = (left ? published + l : published - l) * kRadiansPerDegree;
  t.startRotation = WrapAnglePi(t.startRotation + excess);
  t.startCameraYaw = WrapAnglePi(t.startCameraYaw + excess);
  t.startCameraAngle += excess;
  return left ? 0 : 1;
}

Instance* PlayerTurn::MeleeTargetOf(const Player& player) {
  return player.combat != nullptr ? player.combat->GetSenseTarget(static_cast<int32_t>(PlayerCombat::kMeleeSense)) : nullptr;
}

void PlayerTurn::TurnToTargetDirection(StateControl* ctx, int32_t target) {
  using namespace activity;
  Player* player = PlayerOf(ctx);
  if (player == nullptr || !CanTurn(ctx)) return;
  ApplyTurnRate(ctx);
  Instance& owner = *ctx->owner;
  float maxAngle = ReadFloat(ctx, Entry::kMaxAngle, 0.0f);
  if (maxAngle == 0.0f) maxAngle = player_turn::kNoTargetLimit;
  const float angle = ReadFloat(ctx, Entry::kTargetAngle, 0.0f);
  const int32_t r = TrackCameraYawOffset(ctx, angle * kRadiansPerDegree, ReadBool(ctx, Entry::kClampCamera, false));
  // Within the limit the body holds still and the target-facing flag is left alone.
  if (r == 2) {
    player->facing.HoldCurrent(owner);
    return;
  }
  const int32_t modeWord = ReadInt(ctx, Entry::kFlattenCamera, 0);
  if (modeWord != player->facing.modeWord) player->facing.SetModeWord(modeWord);
  bool found = false;
  Vector3 aim = player_turn::AimPoint(ctx, *player, target, &found);
  if (!found) return;
  Vector3 direction = Sub(aim, owner.position);
  PlayerCameraState camera;
  // Looking almost straight up or down leaves the view hardly any horizontal part to turn by, so a
  // fixed forward vector turned by the camera's yaw replaces the direction, for a melee target
  // too.
  if (GetPlayerCameraReads().Read(owner, &camera) && std::fabs(WrapAnglePi(camera.pitch)) > player_turn::kCameraPitchLimit) {
    direction = RotateVectorAboutZ({0.0f, -player_turn::kAimReach, 100.0f, 0.0f}, camera.yaw);
  }
  // Stopping short by the limit angle makes the body trail the camera by that much instead of
  // lining up with it.
  if (r == 0 || r == 1) direction = RotateVectorAboutZ(direction, (r == 0 ? -angle : angle) * kRadiansPerDegree);
  // The point is rebuilt from the adjusted direction so that both facing modes below agree.
  aim = AddScaled(owner.position, direction, 1.0f);
  const Vector3 forward = Scale(ForwardOf(owner), player_turn::kAimReach);
  if (AngleBetweenVectors(forward, direction) * kDegreesPerRadian < maxAngle) {
    if (ReadBool(ctx, Entry::kFaceDirection, false)) {
      player->facing.FaceDirection(direction);
    } else {
      player->facing.FacePoint(aim);
    }
    SetCombatActivityFlags(*player, kTargetFacingBit, true);
  } else {
    // Out of range only the flag is cleared; no new facing is requested.
    SetCombatActivityFlags(*player, kTargetFacingBit, false);
  }
}

void PlayerTurn::TurnParallelToCoverOrDesired(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || !CanTurn(ctx)) return;
  const MarkupLink& link = player->locomotion.secondaryLink;
  const Markup* markup = link.LiveMarkup();
  if (IsInCover(ctx) && markup != nullptr) {
    ApplyTurnRate(ctx);
    const Vector3 y = markup->GetFrameYAt(link.position);
    const Vector3 z = markup->GetFrameZAt(link.position);
    float magnitude = 0.0f;
    Vector3 desired;
    ComputeDesiredDirection(&desired, ctx, &magnitude, false);
    if (desired.IsNearZero() || magnitude == 0.0f) return;
    // Moving along the cover line keeps her parallel to it; a wish that leans further along the z
    // axis falls through to the free turn below. That turn computes the direction again, and the
    // filter's same-time branch keeps the repeat from counting a reversal twice while the clock
    // has not moved.
    if (Dot3(desired, z) <= player_turn::kFacesIntoCover) {
      player->facing.FaceDirection(activity::Scale(y, SignOf(Dot3(desired, y))));
      return;
    }
  }
  TurnToDesiredDirection(ctx, false);
}

}  // namespace zyn
