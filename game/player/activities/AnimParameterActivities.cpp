#include "game/player/activities/AnimParameterActivities.h"

#include <cmath>

#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/services/PlayerControlState.h"
#include "game/player/services/StateControlOwner.h"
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
constexpr float kRateLimitedDefault = 2.0f, kTurnFractionDefault = 1.0f, kJumpStep = 2.0f;
constexpr float kAtRest = 0.05f, kHalfTurn = 0.5f, kLargeSwing = 0.25f;
constexpr float kFullTurnRadians = 6.2831855f;
constexpr float kLowestSpeed = 0.001f;
constexpr uint32_t kFirstLayer = 0;
constexpr float kHeightBlendRange = 1000.0f;
constexpr uint32_t kReferenceMark = 0;  // the first of her two fall reference heights

float ClampTo(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Toward(float target, float old, float step) { return ClampTo(target, old - step, old + step); }

float Analog(const StateControl* ctx, int32_t control) { return ReadControl(*ctx->owner, control).value; }

// Entry 10's rate per frame of time; `fallback` when it is absent or not above 0.
float Step(const StateControl* ctx, float fallback) {
  const float rate = ReadFloat(ctx, kEntryRate, fallback);
  return rate > 0.0f ? rate * FrameStep() : fallback;
}

void RateLimited(StateControl* ctx, bool jump) {
  StateAnimLayer* layer = ctx->owner != nullptr ? ctx->Layer() : nullptr;
  if (layer == nullptr) return;
  const float a = Analog(ctx, kControlStickAngle);
  const float m = Analog(ctx, kControlStickAmount);
  const float step = jump ? kJumpStep : Step(ctx, kRateLimitedDefault);
  const float targets[3] = {-m * Sin(a), m * Cos(a), RemapStickMagnitude(m)};
  const uint32_t which[3] = {kParameter0, kParameter1, kParameter2};
  for (uint32_t i = 0; i < 3; ++i) layer->SetParameter(which[i], Toward(targets[i], layer->Parameter(which[i]), step));
}

void TurnFraction(StateControl* ctx, bool jump) {
  StateAnimLayer* layer = ctx->owner != nullptr ? ctx->Layer() : nullptr;
  if (layer == nullptr) return;
  const float turns = Analog(ctx, kControlStickAngle) / kFullTurnRadians;
  const float f = turns - std::floor(turns);
  const float m = RemapStickMagnitude(Analog(ctx, kControlStickAmount));
  const float step = jump ? kJumpStep : Step(ctx, kTurnFractionDefault);
  const float p0 = layer->Parameter(kParameter0);
  float target = m < kAtRest ? p0 : f;
  const float d = target - p0;
  if (d < -kHalfTurn) target += 1.0f;
  if (d > kHalfTurn) target -= 1.0f;
  // Updates ignore large swings: the parameter never jumps across the wrap.
  if (!jump && std::fabs(d) > kLargeSwing) target = p0;
  float next = Toward(target, p0, step);
  if (next < 0.0f) next += 1.0f;
  if (next > 1.0f) next -= 1.0f;
  layer->SetParameter(kParameter0, next);
  layer->SetParameter(kParameter2, Toward(m, layer->Parameter(kParameter2), step));
}

StateAnimLayer* FirstLayer(const StateControl* ctx) {
  return ctx->owner != nullptr ? GetStateControlOwner().Layer(*ctx->owner, kFirstLayer) : nullptr;
}

}  // namespace anim_parameters

using namespace anim_parameters;

float RemapStickMagnitude(float m) { return ClampTo((m - kDeadZone) / kLiveRange, 0.0f, 1.0f); }

void StickUnit_Update(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  StateAnimLayer* layer = player != nullptr ? ctx->Layer() : nullptr;
  if (layer == nullptr) return;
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
  if (v != nullptr && v->type != StateControlValue::kBool) {
    x = StateControlValue::ToFloat(v, ctx);
    if (x < kLowestSpeed) x = kLowestSpeed;
  }
  layer->SetChannelSpeed(x);
}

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
  const float drop = player->heightMarks[kReferenceMark] - ctx->owner->position.z;
  layer->SetParameter(kParameter0, ClampTo(drop / kHeightBlendRange, 0.0f, 1.0f));
}

}  // namespace zyn
