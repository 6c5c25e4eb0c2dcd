/*
 * Moves the blend parameters of her animation layers. The free functions at the top do the
 * arithmetic on plain floats and layers; the handlers further down read the stick, the corner's
 * bend angle or an entry value and write the result to layer 0, layer 1 or the player. Blend
 * values run over [-1, 1], and where that range is circular its two ends stand for the same pose.
 * The tilt handlers only set the target in the player's swim state; they do not move the tilt
 * itself.
 */
#include "game/player/handlers/LayerBlend.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/services/input/PlayerFrameShell.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/statecontrol/StateControlRecords.h"

namespace zyn {

namespace layer_blend {

/// A property rate without a value.
constexpr float kDefaultPropertyRate = 0.2f;
/// Entries 42 and 51: the rates of layer 0's first and second blend parameter.
constexpr int16_t kEntryFirstRate = 42, kEntrySecondRate = 51;
/// The stick axes the lean reads: the first stick's x, the second stick's x and y.
constexpr uint32_t kAxisFirstX = 0, kAxisSecondX = 2, kAxisSecondY = 3;
/// Both values lie in the outer halves of the circular range.
constexpr float kOuterHalf = 0.5f;
/// A mirrored cycle continues this share of its length later.
constexpr float kMirrorPhaseShift = 0.25f;
/// The corner bend angle bands (degrees) and the blend values at their ends.
struct BendBand {
  float low, high, start, end;
};
// Neighbouring bands meet at 90 and at 270 degrees with the value 0 on both sides, so the blend
// doesn't jump there, whichever band takes the shared edge.
constexpr BendBand kFirstBendBand = {70.0f, 90.0f, -1.0f, 0.0f};
constexpr BendBand kBendBands[] = {
    {90.0f, 110.0f, 0.0f, 1.0f}, {250.0f, 270.0f, 1.0f, 0.0f}, {270.0f, 290.0f, 0.0f, -1.0f}};
/// Entry 375's payloads: the tilt against the current one, and level.
constexpr uint32_t kTiltAgainst = 931, kTiltLevel = 932;
constexpr uint32_t kFlagBit0 = 1u << 0;

}  // namespace layer_blend

using namespace layer_blend;

void ApproachValue(float& value, float target, float step, bool snap) {
  // The step must be strictly shorter than the distance left, so the value lands exactly on the
  // target and can't swing back and forth around it.
  if (!snap && step < std::fabs(target - value)) {
    value += target > value ? step : -step;
    return;
  }
  value = target;
}

void ApproachValueThroughEdge(float& value, float target, float step, bool snap) {
  if (snap) {
    value = target;
    return;
  }
  const bool opposite = (value > 0.0f && target < 0.0f) || (target > 0.0f && value < 0.0f);
  // Going through the edge is the shorter way only when both values have a magnitude above 0.5 and
  // opposite signs. From 0.9 towards -0.8 with a step of 0.05 the value goes out to 0.95; with a
  // step of 0.15 it uses 0.1 to reach the edge and comes back in by 0.05, at -0.95.
  if (opposite && 1.0f - std::fabs(value) < kOuterHalf && 1.0f - std::fabs(target) < kOuterHalf) {
    const float rest = step - (1.0f - std::fabs(value));
    if (rest > 0.0f) {
      value = SignOf(target) * (1.0f - rest);
    } else {
      // The edge aimed at is the one on the value's own side, opposite in sign to the target.
      ApproachValue(value, target <= 0.0f ? 1.0f : -1.0f, step, false);
    }
    return;
  }
  ApproachValue(value, target, step, false);
}

float StateControl::ApproachAtPropertyRate(const StateControl* ctx, float current, int16_t property, float target) {
  const float rate = activity::FrameStep() * activity::ReadFloat(ctx, property, kDefaultPropertyRate);
  // Testing the distance first keeps a long frame from carrying the value past the target.
  if (rate >= std::fabs(target - current)) return target;
  return target > current ? current + rate : current - rate;
}

float CombineStickValues(float a, float b) {
  // Opposed inputs cancel, as 0.8 and -0.3 give 0.5, while inputs on the same side don't add up:
  // 0.8 and 0.3 give 0.8, so two sticks within [-1, 1] never lean her further than one.
  if ((a > 0.0f && b < 0.0f) || (a < 0.0f && b > 0.0f)) return a + b;
  return std::fabs(b) >= std::fabs(a) ? b : a;
}

void BlendValueToAngle(float& angle, float v) {
  if (v < -1.0f || v > 1.0f) {
    angle = 0.0f;
    return;
  }
  // Both ends land on pi, since -1 gives -pi and then a turn more; -0.5 gives three quarters of a
  // turn.
  angle = kPi * v;
  if (angle < 0.0f) angle += kTwoPi;
  // A tiny negative angle can round up to a full turn in the addition above, and this brings it
  // back to 0.
  if (angle >= kTwoPi) angle -= kTwoPi;
}

void AngleToBlendValue(float& v, float angle) {
  if (angle >= 0.0f && angle < kPi) {
    v = angle / kPi;
  } else if (angle >= kPi && angle < kTwoPi) {
    // Pi itself falls in this branch and gives -1, so a blend value of 1 sent through both
    // mappings comes back as -1, the same pose.
    v = angle / kPi - 2.0f;
  } else {
    v = 0.0f;
  }
}

void SideBlendToAngle(float& angle, int32_t side, float v) {
  // The two sides meet at both ends: v = -1 gives pi on either side, and v = 1 gives 0 on one and
  // a full turn on the other, which the wrap below also makes 0.
  angle = side == 1 ? kPi + (v + 1.0f) * kHalfPi : (1.0f - v) * kHalfPi;
  if (angle >= kTwoPi) angle -= kTwoPi;
}

void AngleToSideBlend(float& v, float angle) {
  v = angle > kPi ? (angle - kPi) / kHalfPi - 1.0f : 1.0f - angle / kHalfPi;
}

bool AngleNearAcrossSeam(float a, float b, float tolerance) {
  // Wrapping b turns it into a small negative angle, so the difference spans the seam. With a =
  // 0.05, b = 6.25 and a tolerance of 0.1 the gap is about 0.083 and passes; each angle being
  // close to the seam is not enough alone.
  return a < tolerance && b > kTwoPi - tolerance && std::fabs(WrapAnglePi(b) - a) < tolerance;
}

bool AnglesNearAcrossSeam(float a, float b, float tolerance) {
  return AngleNearAcrossSeam(a, b, tolerance) || AngleNearAcrossSeam(b, a, tolerance);
}

void MirrorLayerWithPhaseShift(StateAnimLayer& layer, int32_t wanted, int32_t current) {
  if (wanted == current) return;
  // The mirror switches even while the layer is blending; only the phase shift is left out then.
  layer.SetFlag20(wanted != 0);
  layer.ResolveMirror();
  if (layer.IsBlending()) return;
  const float length = layer.Length();
  // An animation without length has no cycle to shift.
  if (!(length > 0.0f)) return;
  // The remainder keeps the frame inside the cycle: frame 90 of 100 moves to 115 and so to 15.
  layer.SetAllChannelsFrame(std::fmod(layer.CurrentFrame() + kMirrorPhaseShift * length, length));
}

float RemapFromRange(float low, float high, float value, float fixedT, bool useFixed, float out0, float out1) {
  float t = fixedT;
  if (!useFixed) {
    // A band without width holds no fraction: its low end stands.
    t = high != low ? std::max(value - low, 0.0f) / (high - low) : 0.0f;
  }
  // Only the low end is clamped. A value above high extrapolates, as 15 in a band from 0 to 10
  // gives 1.5 for outputs 0 and 1, and a fixed t is used as given.
  return out0 + (out1 - out0) * t;
}

bool SetLayerBlendFromBand(float end, StateAnimLayer& layer, float value, float low, float high, float start) {
  if (value < low || value > high) return false;
  // Needs high above low, as in each band of the table. In the band from 250 to 270 that runs from
  // 1 to 0, an angle of 255 gives 0.75.
  layer.SetParameter(kFirstBlendParameter, start + (value - low) * (end - start) / (high - low));
  return true;
}

void Corner_BendBlend(StateControl* ctx, const StateControlValue*) {
  StateAnimLayer* layer = GetStateControlOwner().Layer(*ctx->owner, 0);
  if (layer == nullptr) return;
  const float b = ctx->work.markup.distanceValue;
  if (b >= kFirstBendBand.low && b <= kFirstBendBand.high) {
    // An angle of 80 gives -0.5, halfway from -1 at 70 to 0 at 90.
    layer->SetParameter(kFirstBlendParameter, (b - kFirstBendBand.low) / (kFirstBendBand.high - kFirstBendBand.low) - 1.0f);
    return;
  }
  for (const BendBand& band : kBendBands) {
    if (SetLayerBlendFromBand(band.end, *layer, b, band.low, band.high, band.start)) return;
  }
  layer->SetParameter(kFirstBlendParameter, 0.0f);
}

void Lean_SurfaceTilt_Enter(StateControl* ctx) {
  if (StateAnimLayer* layer = GetStateControlOwner().Layer(*ctx->owner, 0)) layer->SetParameter(kFirstBlendParameter, 0.0f);
}

void Lean_SurfaceTilt_Exit(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return;
  // The target and step live on the player and outlast this state, so a tilt asked for here would
  // otherwise still stand after she leaves it.
  player->swim.tiltTarget = 0.0f;
  player->swim.tiltStep = 0.0f;
}

float LeanStickInput(StateControl* ctx, float* secondStickY) {
  float axes[4] = {};
  // A failed read clears all four axes, so nothing the call may have left in them reaches the
  // lean.
  if (!GetPlayerFrameShell().ReadStickAxes(*ctx->owner, axes)) axes[0] = axes[1] = axes[2] = axes[3] = 0.0f;
  if (secondStickY != nullptr) *secondStickY = axes[kAxisSecondY];
  float x = CombineStickValues(-axes[kAxisFirstX], -axes[kAxisSecondX]);
  StateAnimLayer* layer = GetStateControlOwner().Layer(*ctx->owner, 0);
  if (layer != nullptr && layer->Flag20()) x = -x;
  return x;
}

void Lean_StickInput(StateControl* ctx) {
  StateAnimLayer* layer = GetStateControlOwner().Layer(*ctx->owner, 0);
  if (layer == nullptr) return;
  float y = 0.0f;
  const float x = LeanStickInput(ctx, &y);
  layer->SetParameter(kFirstBlendParameter,
                      StateControl::ApproachAtPropertyRate(ctx, layer->Parameter(kFirstBlendParameter), kEntryFirstRate, x));
  layer->SetParameter(kSecondBlendParameter,
                      StateControl::ApproachAtPropertyRate(ctx, layer->Parameter(kSecondBlendParameter), kEntrySecondRate, y));
}

void Lean_CopyToSecondLayer(StateControl* ctx) {
  StateControlOwner& owner = GetStateControlOwner();
  StateAnimLayer* first = owner.Layer(*ctx->owner, 0);
  StateAnimLayer* second = owner.Layer(*ctx->owner, 1);
  if (first == nullptr || second == nullptr) return;
  second->SetParameter(kFirstBlendParameter, first->Parameter(kFirstBlendParameter));
  second->SetParameter(kSecondBlendParameter, first->Parameter(kSecondBlendParameter));
}

void Lean_ClearSecondLayer(StateControl* ctx) {
  StateAnimLayer* second = GetStateControlOwner().Layer(*ctx->owner, 1);
  if (second == nullptr) return;
  second->SetParameter(kFirstBlendParameter, 0.0f);
  second->SetParameter(kSecondBlendParameter, 0.0f);
}

void Player_SetFlagBit0(StateControl* ctx, const StateControlValue* value) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || value == nullptr) return;
  // A boolean counts by its low byte alone; another type must be above zero, so -1 clears the bit.
  const bool on = value->type == StateControlValue::kBool ? (value->payload & 0xFFu) != 0 : value->PayloadInt() > 0;
  player->flagWord = on ? player->flagWord | kFlagBit0 : player->flagWord & ~kFlagBit0;
}

void Lean_SetTiltTarget(StateControl* ctx, const StateControlValue* value) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || value == nullptr) return;
  PlayerSwimState& swim = player->swim;
  if (value->payload == kTiltAgainst) {
    // With a tilt of 0.3 the target becomes -0.3 here, 0 for the level payload and 0.3 for the
    // rest.
    swim.tiltTarget = -swim.tilt;
  } else if (value->payload == kTiltLevel) {
    swim.tiltTarget = 0.0f;
  } else {
    swim.tiltTarget = swim.tilt;
  }
}

}  // namespace zyn
