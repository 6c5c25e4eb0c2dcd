#pragma once
// The animation parameter activities: this controller's layer parameters filled from the stick
// (entry 18 as a unit direction, entry 19 rate-limited, entry 20 as a turn fraction) and its
// channel speed from entry 26 (entry 78). "Jump" forms move the parameters at once. The first
// layer's blend inputs 0 and 1 are cleared (entries 3, 6, 7, 14) or follow her drop below the
// fall reference height (entry 6).

namespace zyn {

class StateControl;

/// The stick magnitude remapped past its dead zone: clamp((m - 0.05) / 0.9, 0, 1).
float RemapStickMagnitude(float m);

void StickUnit_Update(StateControl* ctx);
void StickRateLimited_Jump(StateControl* ctx);
void StickRateLimited_Update(StateControl* ctx);
void StickTurnFraction_Jump(StateControl* ctx);
void StickTurnFraction_Update(StateControl* ctx);
void ChannelSpeed_Apply(StateControl* ctx);
/// The first layer's blend inputs 0 and 1 back to 0.
void FirstLayerBlend_Clear(StateControl* ctx);
/// The first layer's blend input 0 = clamp((her first fall reference height - her height) / 1000, 0, 1).
void ReferenceHeightBlend_Update(StateControl* ctx);

}  // namespace zyn
