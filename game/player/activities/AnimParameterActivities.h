#pragma once
// The animation parameter activities: this controller's layer parameters filled from the stick
// (entry 18 as a unit direction, entry 19 rate-limited, entry 20 as a turn fraction) and its
// channel speed from entry 26 (entry 78). "Jump" forms move the parameters at once. The first
// layer's blend inputs 0 and 1 are cleared (entries 3, 6, 7, 14) or follow her drop below the
// fall reference height (entry 6) or her height value within a range (entry 10). The layer's
// motion target and the animated component's "animtarget_*" inputs (entries 27 and 52), the
// forward distance entry 52 targets (entries 30 and 31), the second layer's mirror flag
// (entry 17), a channel speed from the first layer's length (entry 36) and her combat stick
// blend (entries 164 and 165).
//
//   zyn::PlayerAnim::SetAnimTarget(ctx, rotation, position);  // entry 68's time, entry 70's user flag

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class StateControl;

namespace PlayerAnim {

/// The animation-target time entry 68 gives: its integer; for the enumerated value 225 the
/// flight time of her target record (of her grab link without a live target); 0 without a value.
float ReadAnimTargetTime(const StateControl* ctx);
/// Gives this controller's layer its motion target (the position alone when entry 70 makes it
/// a user transform), reached at once or over entry 68's time, and hands it to the animated
/// component's "animtarget_*" inputs.
void SetAnimTarget(StateControl* ctx, const Quaternion& rotation, const Vector3& position);

}  // namespace PlayerAnim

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
/// Entry 10: the first layer's blend input 0 = clamp(max(her height value - low, 0) / (high -
/// low), 0, 1); low from entry 29 (through her controllers) or her record, high from her record.
void HeightBlend_Update(StateControl* ctx);
/// Entry 17: while her record's threshold is at most minus her depth value, the second layer
/// takes the first layer's 0x20 flag (and re-derives its mirroring) when they differ.
void LayerMirrorCopy_Update(StateControl* ctx);
/// Entry 27 Enter: the animation target at her reaction orientation and reference position.
void ReactionAnimTarget_Enter(StateControl* ctx);
/// Entry 52 Enter: the first layer's target the stored forward distance along x, as a user
/// transform; nothing while that distance is 0.
void ForwardAnimTarget_Enter(StateControl* ctx);
/// Entry 30 Exit: the forward distance = entry 52 through her controllers (72.882 without it);
/// entry 31 Exit: 0.
void TargetDistance_Store(StateControl* ctx);
void TargetDistance_Clear(StateControl* ctx);
/// Entry 36 Enter: this controller's layer's channel 0 plays at 1 / (the first layer's length
/// in frames); nothing for a layer without a length.
void ChannelSpeedFromFirstLayer_Enter(StateControl* ctx);
/// Entries 164 and 165 Update: her combat stick blend from controls 159 and 160; entry 164
/// Exit keeps the fraction with magnitude 0; entry 165 Enter and Exit set and clear bit 3 of
/// her combat activity flags.
void CombatStickBlend_Update(StateControl* ctx);
void CombatStickBlend_Release(StateControl* ctx);
void CombatStickFlag_Set(StateControl* ctx);
void CombatStickFlag_Clear(StateControl* ctx);

}  // namespace zyn
