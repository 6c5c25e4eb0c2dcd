#pragma once
// The animation parameter activities: this controller's layer parameters filled from the stick
// (entry 18 as a unit direction, entry 19 rate-limited, entry 20 as a turn fraction) and its
// channel speed from entry 26 (entry 78). "Jump" forms move the parameters at once.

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

}  // namespace zyn
