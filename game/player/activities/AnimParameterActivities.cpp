/*
 * Turns stick input, heights and motion targets into animation layer parameters, combat blend
 * values and named inputs of the animated component. The stick activities come in pairs over one
 * body: the jump form takes a step wide enough to arrive at once, the update form approaches at a
 * limited rate. They keep no state of their own, as the layer's current parameters are the
 * starting point of each step. The forward target relies on the work area's distance, so
 * TargetDistance_Store has to run before ForwardAnimTarget_Enter.
 */
#include "game/player/activities/AnimParameterActivities.h"

#include <cmath>

#include "engine/anim/graph/components/AnimatedComponent.h"
#include "engine/anim/graph/components/AnimatedComponentArray.h"
#include "engine/core/math/Euler.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerRecord.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/services/input/PlayerControlState.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/statecontrol/StateControlRecords.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace anim_parameters {

using namespace activity;

// Layer parameters 1..3 are the animation set's blend inputs 0..2.
constexpr uint32_t kParameter0 = 1, kParameter1 = 2, kParameter2 = 3;
constexpr int32_t kControlStickAngle = 159, kControlStickAmount = 160;
constexpr int16_t kEntryRate = 10, kEntrySpeed = 26;
constexpr float kDeadZone = 0.05f, kLiveRange = 0.9f;
// A jump step of 2 spans the whole range -1..1, so a parameter within it reaches its target in one
// call.
constexpr float kRateLimitedDefault = 2.0f, kTurnFractionDefault = 1.0f, kJumpStep = 2.0f;
constexpr float kAtRest = 0.05f, kHalfTurn = 0.5f, kLargeSwing = 0.25f;
constexpr float kFullTurnRadians = 6.2831855f;
constexpr float kLowestSpeed = 0.001f;
constexpr uint32_t kFirstLayer = 0;
constexpr float kHeightBlendRange = 1000.0f;
constexpr uint32_t kReferenceMark = 0;  // the first of her two fall reference heights
constexpr uint32_t kSecondLayer = 1;
constexpr int16_t kEntryBlendLow = 29, kEntryForwardDistance = 52, kEntryTargetTime = 68, kEntryUserTransform = 70;
constexpr int32_t kTimeOfTarget = 225;          // entry 68's enumerated value: the target's own time
constexpr float kTargetTimeScale = 100.0f;      // frames to the layer's hundredths
constexpr float kAtAnimationEnd = -1.0f;        // a motion target reached as the animation ends
constexpr float kDefaultForwardDistance = 72.882f;
constexpr float kCombatFullTurn = -6.2831855f;  // the combat blend turns the other way
constexpr uint8_t kCombatStickFlag = 1u << 3;
constexpr const char* kTargetPositionInput = "animtarget_pos";
constexpr const char* kTargetRotationInput = "animtarget_rot";
constexpr const char* kTargetTimeInput = "animtarget_time";
constexpr const char* kTargetUserInput = "animtarget_isusertransform";

float ClampTo(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Toward(float target, float old, float step) { return ClampTo(target, old - step, old + step); }

// The fraction of a turn the angle is, in 0..1, for a full turn of `fullTurn` radians.
float TurnsOf(float angle, float fullTurn) {
  const float turns = angle / fullTurn;
  // Subtracting the floor brings negative angles into range too: a quarter turn backwards is
  // -0.25, and -0.25 - (-1) gives 0.75.
  return turns - std::floor(turns);
}

float Analog(const StateControl* ctx, int32_t control) { return ReadControl(*ctx->owner, control).value; }

// Entry 10's rate per frame of time; `fallback` when it is absent or not above 0.
float Step(const StateControl* ctx, float fallback) {
  // An absent entry reads as the fallback and is then scaled by the frame step like any other
  // rate, while a rate of 0 or below returns the fallback unscaled. With fallback 2 and a frame
  // step of 0.5, an absent entry gives 1 and a rate of 0 gives 2.
  const float rate = ReadFloat(ctx, kEntryRate, fallback);
  return rate > 0.0f ? rate * FrameStep() : fallback;
}

void RateLimited(StateControl* ctx, bool jump) {
  StateAnimLayer* layer = ctx->owner != nullptr ? ctx->Layer() : nullptr;
  if (layer == nullptr) return;
  const float a = Analog(ctx, kControlStickAngle);
  const float m = Analog(ctx, kControlStickAmount);
  const float step = jump ? kJumpStep : Step(ctx, kRateLimitedDefault);
  // The first two targets use the raw amount and the third the remapped one, so the dead zone
  // affects only the third. Angle 0 at full amount gives 0, 1, 1; a quarter turn gives -1, 0, 1.
  const float targets[3] = {-m * Sin(a), m * Cos(a), RemapStickMagnitude(m)};
  const uint32_t which[3] = {kParameter0, kParameter1, kParameter2};
  for (uint32_t i = 0; i < 3; ++i) layer->SetParameter(which[i], Toward(targets[i], layer->Parameter(which[i]), step));
}

void TurnFraction(StateControl* ctx, bool jump) {
  StateAnimLayer* layer = ctx->owner != nullptr ? ctx->Layer() : nullptr;
  if (layer == nullptr) return;
  const float f = TurnsOf(Analog(ctx, kControlStickAngle), kFullTurnRadians);
  const float m = RemapStickMagnitude(Analog(ctx, kControlStickAmount));
  const float step = jump ? kJumpStep : Step(ctx, kTurnFractionDefault);
  const float p0 = layer->Parameter(kParameter0);
  // A stick at rest has no useful direction, so the parameter keeps its value. The amount is
  // already remapped here: 0.05 corresponds to a raw amount of 0.095.
  float target = m < kAtRest ? p0 : f;
  const float d = target - p0;
  // Takes the short way round the turn: from 0.9 to 0.1, d is -0.8 and the target becomes 1.1,
  // which a jump reaches and the wrap below turns into 0.1. d keeps the unwrapped difference, so
  // an update sees 0.8 and holds at 0.9.
  if (d < -kHalfTurn) target += 1.0f;
  if (d > kHalfTurn) target -= 1.0f;
  // Updates ignore large swings: the parameter never jumps across the wrap.
  if (!jump && std::fabs(d) > kLargeSwing) target = p0;
  float next = Toward(target, p0, step);
  // The step may leave 0..1 at either end, so the result is brought back by a whole turn before it
  // is stored.
  if (next < 0.0f) next += 1.0f;
  if (next > 1.0f) next -= 1.0f;
  layer->SetParameter(kParameter0, next);
  // The amount keeps moving even when the turn fraction is held.
  layer->SetParameter(kParameter2, Toward(m, layer->Parameter(kParameter2), step));
}

// Asks for layer 0 of the owner, which need not be the layer ctx->Layer() gives for the state.
StateAnimLayer* FirstLayer(const StateControl* ctx) {
  return ctx->owner != nullptr ? GetStateControlOwner().Layer(*ctx->owner, kFirstLayer) : nullptr;
}

Quaternion OwnerQuaternion(const Instance& instance) {
  Quaternion q;
  QuaternionFromEuler(&q, instance.rotation);
  return q;
}

// Sets one named input of the animated component; the name is interned when new and its
// reference goes with the symbol.
void SetAnimInput(AnimatedComponent& component, const char* name, const TypedValue& value) {
  Symbol symbol;
  Symbol::FromName(symbol, name, true);
  if (symbol.Id() != 0) component.SetNamedValue(symbol.Id(), value);
}

TypedValue VectorInput(const Vector3& v) {
  TypedValue out;
  TypedValue::FromVector(&out, v.x, v.y, v.z);
  return out;
}

TypedValue RotationInput(const Quaternion& q) {
  TypedValue out;
  TypedValue::FromQuaternion(&out, q.x, q.y, q.z, q.w);
  return out;
}

}  // namespace anim_parameters

using namespace anim_parameters;

// Amounts up to 0.05 give 0 and from 0.95 up give 1, with a straight line between: 0.275 gives
// 0.25.
float RemapStickMagnitude(float m) { return ClampTo((m - kDeadZone) / kLiveRange, 0.0f, 1.0f); }

void StickUnit_Update(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  StateAnimLayer* layer = player != nullptr ? ctx->Layer() : nullptr;
  if (layer == nullptr) return;
  // The first two parameters form a unit direction whatever the stick's amount, and all three are
  // set directly with no rate limit.
  const float a = player->stickHeadingOffset;
  layer->SetParameter(kParameter0, -Sin(a));
  layer->SetParameter(kParameter1, Cos(a));
  layer->SetParameter(kParameter2, RemapStickMagnitude(ReadControl(*ctx->owner, kControlStickMagnitude).value));
}

void StickRateLimited_Jump(StateControl* ctx) { RateLimited(ctx, true); }
void StickRateLimited_Update(StateControl* ctx) { RateLimited(ctx, false); }
void StickTurnFraction_Jump(StateControl* ctx) { TurnFraction(ctx, true); }
void StickTurnFraction_Update(StateControl* ctx) { TurnFraction(ctx, false); }

void ChannelSpeed_Apply(StateControl* ctx) {
  StateAnimLayer* layer = ctx->owner != nullptr ? ctx->Layer() : nullptr;
  if (layer == nullptr) return;
  float x = 1.0f;
  const StateControlValue* v = ctx->Entry(kEntrySpeed).value;
  // A missing value or a truth value leaves the speed at 1. A number is kept at 0.001 or more, so
  // an entry of 0 slows the channel almost to a stop without passing on a zero or negative speed.
  if (v != nullptr && v->type != StateControlValue::kBool) {
    x = StateControlValue::ToFloat(v, ctx);
    if (x < kLowestSpeed) x = kLowestSpeed;
  }
  layer->SetChannelSpeed(x);
}

// The third parameter is left as it was.
void FirstLayerBlend_Clear(StateControl* ctx) {
  StateAnimLayer* layer = FirstLayer(ctx);
  if (layer == nullptr) return;
  layer->SetParameter(kParameter0, 0.0f);
  layer->SetParameter(kParameter1, 0.0f);
}

void ReferenceHeightBlend_Update(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  StateAnimLayer* layer = player != nullptr ? FirstLayer(ctx) : nullptr;
  if (layer == nullptr) return;
  // The drop is measured downwards from the mark: with the mark at 2500 and her at 2000 the blend
  // is 0.5. Above the mark the drop is negative and the blend 0.
  const float drop = player->heightMarks[kReferenceMark] - ctx->owner->position.z;
  layer->SetParameter(kParameter0, ClampTo(drop / kHeightBlendRange, 0.0f, 1.0f));
}

float PlayerAnim::ReadAnimTargetTime(const StateControl* ctx) {
  const StateControlValue* v = ctx != nullptr ? ctx->Entry(kEntryTargetTime).value : nullptr;
  // No value reads as 0, which SetAnimTarget takes to mean arrival at the end of the animation.
  if (v == nullptr) return 0.0f;
  if (v->type == StateControlValue::kEnum && static_cast<int32_t>(v->payload) == kTimeOfTarget) {
    const Player* player = PlayerOf(ctx);
    if (player == nullptr) return 0.0f;
    // The candidate's time counts only while its markup is live; otherwise the time comes from the
    // grab link.
    return TargetMarkup(*player) != nullptr ? player->candidateTarget.flightTime
                                             : player->locomotion.grabLink.flightTime;
  }
  return static_cast<float>(StateControlValue::ToInt(v, ctx));
}

void PlayerAnim::SetAnimTarget(StateControl* ctx, const Quaternion& rotation, const Vector3& position) {
  if (ctx == nullptr || ctx->owner == nullptr) return;
  const float t = ReadAnimTargetTime(ctx);
  const bool user = ReadBool(ctx, kEntryUserTransform, false);
  if (StateAnimLayer* layer = ctx->Layer()) {
    // The layer wants hundredths of a frame, so 12 frames become 1200.
    const float time = t <= 0.0f ? kAtAnimationEnd : t * kTargetTimeScale;
    // With entry 70 set, the layer gets the position alone, and the component below is given the
    // owner's present rotation in place of the requested one.
    if (user) {
      layer->SetMotionTargetPosition(position, time);
    } else {
      layer->SetMotionTarget(position, rotation, time);
    }
  }
  AnimatedComponent* component = FindAnimatedComponent(*ctx->owner);
  // The layer has its target by now, so an owner without an animated component still gets that
  // half.
  if (component == nullptr) return;
  SetAnimInput(*component, kTargetPositionInput, VectorInput(position));
  SetAnimInput(*component, kTargetRotationInput, RotationInput(user ? OwnerQuaternion(*ctx->owner) : rotation));
  // Without a positive time this input is not written and keeps its earlier value; the flag set
  // next is then true, and it depends on the time, not on entry 70.
  if (t > 0.0f) SetAnimInput(*component, kTargetTimeInput, TypedValue::Float(t));
  SetAnimInput(*component, kTargetUserInput, TypedValue::Bool(t <= 0.0f ? 1 : 0));
}

void HeightBlend_Update(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  StateAnimLayer* layer = player != nullptr ? FirstLayer(ctx) : nullptr;
  if (layer == nullptr) return;
  float low = TuningFloat(*player, PlayerRecordField::kHeightBlendLow);
  // The tuning value goes in as the default, which entry 29 can replace.
  player->GetStateControlFloat(kEntryBlendLow, &low, Player::kMergedController);
  const float high = TuningFloat(*player, PlayerRecordField::kHeightBlendHigh);
  // With low 100 and high 300, a height of 150 gives 50 / 200 = 0.25 and a height of 400 gives
  // 1.5, clamped to 1. Heights below low count as 0.
  const float above = std::fmax(player->heightValue - low, 0.0f);
  const float range = high - low;
  // An empty range answers as its limit would (full above it, none at it) rather than 0 / 0.
  const float share = range != 0.0f ? above / range : (above > 0.0f ? 1.0f : 0.0f);
  layer->SetParameter(kParameter0, ClampTo(share, 0.0f, 1.0f));
}

void LayerMirrorCopy_Update(StateControl* ctx) {
  const Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  // Goes on only when the negated depth value reaches the threshold: for 50, a depth value of -60
  // passes and -40 does not. Written as a negated comparison, it also returns when either number
  // is NaN.
  if (!(TuningFloat(*player, PlayerRecordField::kMirrorCopyThreshold) <= -player->depthValue)) return;
  StateControlOwner& owner = GetStateControlOwner();
  StateAnimLayer* first = owner.Layer(*ctx->owner, kFirstLayer);
  StateAnimLayer* second = owner.Layer(*ctx->owner, kSecondLayer);
  if (first == nullptr || second == nullptr) return;
  const bool mirrored = first->Flag20();
  // Leaving when the flags agree keeps ResolveMirror to the frames where the second layer's flag
  // changes.
  if (second->Flag20() == mirrored) return;
  second->SetFlag20(mirrored);
  second->ResolveMirror();
}

void ReactionAnimTarget_Enter(StateControl* ctx) {
  const Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  PlayerAnim::SetAnimTarget(ctx, player->twist.reactionOrientation, player->twist.reactionReference);
}

void ForwardAnimTarget_Enter(StateControl* ctx) {
  if (ctx == nullptr || ctx->owner == nullptr) return;
  const float d = ctx->work.activity.targetDistance;
  // A distance of 0 means none is stored, so no target is set.
  if (d == 0.0f) return;
  const Vector3 offset = {d, 0.0f, 0.0f, 0.0f};
  // The layer receives the bare offset with the identity rotation, to be reached as the animation
  // ends, while the component gets a position built from the owner's own.
  if (StateAnimLayer* layer = FirstLayer(ctx)) layer->SetMotionTarget(offset, Quaternion{0.0f, 0.0f, 0.0f, 1.0f}, kAtAnimationEnd);
  AnimatedComponent* component = FindAnimatedComponent(*ctx->owner);
  if (component == nullptr) return;
  const Vector3& at = ctx->owner->position;
  SetAnimInput(*component, kTargetPositionInput, VectorInput({at.x + d, at.y, at.z, 0.0f}));
  SetAnimInput(*component, kTargetRotationInput, RotationInput(OwnerQuaternion(*ctx->owner)));
  SetAnimInput(*component, kTargetUserInput, TypedValue::Bool(1));
}

void TargetDistance_Store(StateControl* ctx) {
  float& distance = ctx->work.activity.targetDistance;
  // The default is written first, so a distance is stored even when there is no player to read
  // entry 52 from.
  distance = kDefaultForwardDistance;
  if (const Player* player = PlayerOf(ctx)) {
    player->GetStateControlFloat(kEntryForwardDistance, &distance, Player::kMergedController);
  }
}

// Back to 0, which ForwardAnimTarget_Enter reads as no target.
void TargetDistance_Clear(StateControl* ctx) { ctx->work.activity.targetDistance = 0.0f; }

void ChannelSpeedFromFirstLayer_Enter(StateControl* ctx) {
  StateAnimLayer* first = FirstLayer(ctx);
  StateAnimLayer* layer = first != nullptr ? ctx->Layer() : nullptr;
  if (layer == nullptr) return;
  const float frames = first->Length() * activity::kLayerLengthToFrames;
  // A layer without a current animation has no length to play over.
  if (!(frames > 0.0f)) return;
  // The speed is the reciprocal of the first layer's length: a stored length of 4500 is 45 frames,
  // giving 1/45 per frame.
  layer->SetChannelSpeedAt(0, 1.0f / frames);
}

void CombatStickBlend_Update(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr || player->combat == nullptr) return;
  // The negative full turn mirrors the fraction: a quarter turn gives 0.75 here, where the layer's
  // turn fraction would be 0.25.
  const float f = TurnsOf(Analog(ctx, kControlStickAngle), kCombatFullTurn);
  player->combat->SetStickBlend(f, RemapStickMagnitude(Analog(ctx, kControlStickAmount)));
}

void CombatStickBlend_Release(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr || player->combat == nullptr) return;
  // Only the amount drops to 0; the last fraction is handed back so that the direction does not
  // swing while the blend lets go.
  player->combat->SetStickBlend(player->combat->stickFraction, 0.0f);
}

void CombatStickFlag_Set(StateControl* ctx) {
  // Only bit 3 of the activity flags is addressed, and it stays set until CombatStickFlag_Clear or
  // another writer clears it.
  if (Player* player = PlayerOf(ctx)) SetCombatActivityFlags(*player, kCombatStickFlag, true);
}

void CombatStickFlag_Clear(StateControl* ctx) {
  if (Player* player = PlayerOf(ctx)) SetCombatActivityFlags(*player, kCombatStickFlag, false);
}

}  // namespace zyn
