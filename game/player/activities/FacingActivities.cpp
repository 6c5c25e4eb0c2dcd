/*
 * Eases a stored twist angle toward a clamped target on each update and hands the result to the
 * twist rig. The angles live in the controller's work data, which Enter zeroes before the first
 * Update and Exit zeroes again. The orientation stored by the PreEnter activity is the one the aim
 * twist reads when its source entry selects the reaction. Angles are in radians, while the limit
 * entries are in degrees.
 */
#include "game/player/activities/FacingActivities.h"

#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/services/PlayerControlState.h"
#include "game/player/services/PlayerTwistRig.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace facing_activities {

using namespace activity;

constexpr int16_t kEntryHeadLimit = 18, kEntryHeadGain = 19, kEntryHeadRate = 20;
constexpr int16_t kEntryAimLimit = 21, kEntryAimGain = 22, kEntryAimRate = 23, kEntryAimSource = 24;
constexpr int32_t kSourceStick = 203, kSourceReaction = 204;
constexpr float kTwistOff = 0.01f;
constexpr AimTwistLimits kAimTwistLimits = {-1.2210487f, 1.2271847f, -1.5707964f, 1.5707964f};
constexpr float kSpineBlendMs = 300.0f;
const Vector3 kVertical = {0.0f, 0.0f, 1.0f, 0.0f};

// The share of the remaining gap closed this frame. A step of 0.02 with a rate of 10 closes 0.2 of
// it; the cap at 1 makes a long frame land on the target instead of overshooting, and a missing
// rate leaves the angle still.
float Blend(const StateControl* ctx, int16_t rateEntry) {
  const float b = FrameStep() * ReadFloat(ctx, rateEntry, 0.0f);
  return b < 0.0f ? 0.0f : (b > 1.0f ? 1.0f : b);
}

// The twist target: the angle times the gain within the limit (degrees), 0 unless both hold.
float TwistTarget(const StateControl* ctx, int16_t limitEntry, int16_t gainEntry, float angle) {
  const float limit = ReadFloat(ctx, limitEntry, 0.0f);
  const float gain = ReadFloat(ctx, gainEntry, 0.0f);
  // The negated form also turns a NaN limit or gain into 0.
  if (!(limit > 0.0f && gain > 0.0f)) return 0.0f;
  const float l = limit * kRadiansPerDegree;
  const float t = WrapAnglePi(angle) * gain;
  // With a limit of 60 degrees and a gain of 0.5, an angle of 150 degrees scales to 75 and is held
  // at 60.
  return t < -l ? -l : (t > l ? l : t);
}

Quaternion AboutVertical(float heading) { return Quaternion::FromAxisAngle(kVertical, heading); }

}  // namespace facing_activities

using namespace facing_activities;

void HeadTwist_Enter(StateControl* ctx) { ctx->work.twist.head = 0.0f; }

void HeadTwist_Update(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  const float target = TwistTarget(ctx, kEntryHeadLimit, kEntryHeadGain, player->stickHeadingOffset);
  float& angle = ctx->work.twist.head;
  angle += (target - angle) * Blend(ctx, kEntryHeadRate);
  GetPlayerTwistRig().SetHeadAngle(*ctx->owner, angle);
}

void HeadTwist_Exit(StateControl* ctx) {
  ctx->work.twist.head = 0.0f;
  if (ctx->owner != nullptr && PlayerOf(ctx) != nullptr) GetPlayerTwistRig().SetHeadAngle(*ctx->owner, 0.0f);
}

void AimTwist_Enter(StateControl* ctx) {
  ctx->work.twist.aim = 0.0f;
  if (PlayerOf(ctx) != nullptr) GetPlayerTwistRig().SetSpineControllers(*ctx->owner, true, 0.0f);
}

void AimTwist_Update(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  Instance& owner = *ctx->owner;
  const float rotation = owner.rotation.z;
  float a = player->stickHeadingOffset;
  if (ReadInt(ctx, kEntryAimSource, kSourceStick) == kSourceReaction) {
    Euler e;
    e.FromQuaternion(player->twist.reactionOrientation);
    // The twist is measured from her own rotation, so the world heading is made relative here;
    // TwistTarget wraps the difference.
    a = e.z - rotation;
  }
  const float target = TwistTarget(ctx, kEntryAimLimit, kEntryAimGain, a);
  float& twist = ctx->work.twist.aim;
  // Wrapping the gap makes the twist turn the short way round, and wrapping the sum keeps the
  // stored angle in range for the next frame.
  twist = WrapAnglePi(twist + WrapAnglePi(target - twist) * Blend(ctx, kEntryAimRate));
  PlayerTwist& state = player->twist;
  if (std::fabs(twist) > kTwistOff) {
    // The heading is taken only on the frame the twist starts, so the order matters: setting the
    // active flag first would skip it.
    if (state.active == 0) state.heading = WrapAnglePi(rotation + twist);
    state.active = 1;
    state.target = WrapAnglePi(rotation + target);
  } else {
    state.active = 0;
    // The remainder is dropped, so from rest a single frame's step has to exceed 0.01 radians to
    // take hold.
    twist = 0.0f;
    state.target = rotation;
  }
  GetPlayerTwistRig().ApplyAimTwist(owner, twist, kAimTwistLimits);
}

void AimTwist_Exit(StateControl* ctx) {
  ctx->work.twist.aim = 0.0f;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  player->twist.heading = ctx->owner->rotation.z;
  player->twist.active = 0;
  GetPlayerTwistRig().SetSpineControllers(*ctx->owner, false, kSpineBlendMs);
}

void ReactionOrientation_PreEnter(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  Instance& owner = *ctx->owner;
  Instance* target = player->combat != nullptr ? player->combat->CombatTarget() : nullptr;
  float heading = 0.0f;
  if (target != nullptr) {
    Vector3 d = Sub(target->position, owner.position);
    d.z = 0.0f;
    // A target straight above or below her gives no horizontal direction, so she keeps her present
    // rotation.
    heading = d.HasLengthXY() ? HeadingOf(d) : owner.rotation.z;
  } else if (ReadControl(owner, kControlStickMagnitude).value > 0.0f) {
    heading = player->stickHeading;
  } else {
    heading = HeadingOf(ForwardOf(owner));
  }
  player->twist.reactionOrientation = AboutVertical(heading);
  player->twist.reactionReference = owner.position;
}

}  // namespace zyn
