#pragma once
// Small activities and property handlers of the player's controllers around corners, jumps
// and flights, the hit-filter mode and the vision mode: the corner's layer speed (entry 12),
// the end of a jump (84) and of a flight (89), the candidate stamps (90), the hit-filter mode
// (97), the vision mode (124 of controller 1) and the vision flags (properties 357-360).
//
//   Running(97, &HitFilterMode_Begin, nullptr, &HitFilterMode_End, nullptr) ...

namespace zyn {

class StateControl;
struct StateControlValue;

/// Entry 12 (Enter, Update): with entry 39's float f (1 unset) of at least 1, the first layer
/// plays at (1 - b) x (f - 1) + 1, b its first blend parameter.
void Corner_ScaleLayerSpeed(StateControl* ctx);
/// Entry 84 (Exit): the first layer's channel flag 8 cleared, the lethal fall's effect ended,
/// her body velocity kept as her last in-air velocity.
void Jump_End(StateControl* ctx);
/// Entry 89: Continue resets her fall heights when entry 243 holds true; Exit ends the lethal
/// fall's effect.
void InAir_ResetOnEntry243(StateControl* ctx);
void InAir_End(StateControl* ctx);
/// Entry 97: her hit-filter flag while it runs; its Exit stamps the tertiary clock.
void HitFilterMode_Begin(StateControl* ctx);
void HitFilterMode_End(StateControl* ctx);
/// Entry 124 of controller 1: the vision mode starts (mode 1) and stops; a master faces her
/// stored facing point again when it stops.
void VisionMode_Begin(StateControl* ctx);
void VisionMode_End(StateControl* ctx);
/// Properties 357, 358 and 360: her first, second and third vision flag; 359: a true value
/// stops an active vision mode. Only truth values act.
void VisionFlag1_Set(StateControl* ctx, const StateControlValue* value);
void VisionFlag2_Set(StateControl* ctx, const StateControlValue* value);
void VisionFlag3_Set(StateControl* ctx, const StateControlValue* value);
void VisionMode_StopOnTrue(StateControl* ctx, const StateControlValue* value);

}  // namespace zyn
