#pragma once
// The blend drivers of the animation layers: small numeric helpers that move a layer's two
// blend parameters (plain and circular approaches, the mappings between blend values and
// angles, the mirror switch with its quarter-cycle phase shift) and the handlers of player
// controller 0 that drive layer blending from the stick and from a corner's bend angle.
//
//   float v = layer->Parameter(1);
//   zyn::ApproachValueThroughEdge(v, target, step, false);   // across the ends of [-1, 1]
//   layer->SetParameter(1, v);

#include <cstdint>

namespace zyn {

class StateAnimLayer;
class StateControl;
struct StateControlValue;

/// The layer parameters that carry the first and second blend parameter.
inline constexpr uint32_t kFirstBlendParameter = 1, kSecondBlendParameter = 2;

/// With snap, value = target; otherwise it moves by step toward the target, ending on it when
/// the step reaches it.
void ApproachValue(float& value, float target, float step, bool snap);
/// The approach on the circular range [-1, 1] whose two ends are one pose: from one outer half
/// to the other's the value goes outward through the edge and comes back in on the target's side.
void ApproachValueThroughEdge(float& value, float target, float step, bool snap);
/// a + b when they have opposite signs; otherwise the one of larger magnitude (b on a tie).
float CombineStickValues(float a, float b);
/// v in [-1, 1] as an angle in [0, 2 pi): pi v, negative values a turn on; 0 outside [-1, 1].
void BlendValueToAngle(float& angle, float v);
/// The inverse: [0, pi) gives angle / pi, [pi, 2 pi) angle / pi - 2; other angles 0.
void AngleToBlendValue(float& v, float angle);
/// A side blend value as an angle: side 1 in [pi, 2 pi], side 0 in [0, pi].
void SideBlendToAngle(float& angle, int32_t side, float v);
/// The inverse of SideBlendToAngle: angles above pi read side 1.
void AngleToSideBlend(float& v, float angle);
/// a lies just above 0 and b just below 2 pi, within `tolerance` across the seam.
bool AngleNearAcrossSeam(float a, float b, float tolerance);
/// AngleNearAcrossSeam either way round.
bool AnglesNearAcrossSeam(float a, float b, float tolerance);
/// Switches the layer's mirror from `current` to `wanted` side; unless the layer is blending,
/// the mirrored cycle continues a quarter cycle later.
void MirrorLayerWithPhaseShift(StateAnimLayer& layer, int32_t wanted, int32_t current);
/// out0 + (out1 - out0) t, t the fixed one when asked, else max(value - low, 0) / (high - low).
float RemapFromRange(float low, float high, float value, float fixedT, bool useFixed, float out0, float out1);
/// Within [low, high] the layer's first blend parameter follows value from start to end (true);
/// outside it nothing changes (false).
bool SetLayerBlendFromBand(float end, StateAnimLayer& layer, float value, float low, float high, float start);

/// Entry 12 (on-set): the corner bend angle mapped to layer 0's first blend parameter.
void Corner_BendBlend(StateControl* ctx, const StateControlValue* value);
/// Entry 13 Enter: layer 0's first blend parameter = 0; Exit: the tilt target and step = 0.
void Lean_SurfaceTilt_Enter(StateControl* ctx);
void Lean_SurfaceTilt_Exit(StateControl* ctx);
/// Entry 14 Update: layer 0's blend parameters follow the sticks at the rates of entries 42 and 51.
void Lean_StickInput(StateControl* ctx);
/// Entry 16 Update: layer 1's blend parameters copy layer 0's; Enter and Exit clear them.
void Lean_CopyToSecondLayer(StateControl* ctx);
void Lean_ClearSecondLayer(StateControl* ctx);
/// Entry 221 (on-set): bit 0 of her flag word follows the value.
void Player_SetFlagBit0(StateControl* ctx, const StateControlValue* value);
/// Entry 375 (on-set): the tilt target from the current tilt by payload (931 against it, 932
/// level, any other with it).
void Lean_SetTiltTarget(StateControl* ctx, const StateControlValue* value);

/// Layer 0's stick lean input: the first stick x combined with the second's, negated while the
/// layer is mirrored (0 without a bound input device).
float LeanStickInput(StateControl* ctx, float* secondStickY);

}  // namespace zyn
