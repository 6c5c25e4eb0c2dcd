#pragma once
// Her combat timers as the states arm them: arming sets bit 5 of the combat object's activity
// flags, takes the arm time of entry 491 and starts timer channel 0 (unless entry 493 says no);
// entry 417 keeps a hard game from arming. Entry 166 arms on leaving, 167 on the first frame in
// its state, 169 once the time in its state reaches entry 492 (once a visit); 170 starts the
// channel entry 494 names.
//
//   records: {169, &CombatTimer_ArmOnce_Reset, &CombatTimer_ArmOnce_Reset, nullptr, &CombatTimer_ArmOnce_Update, ...}

#include <cstdint>

namespace zyn {

class StateControl;

namespace PlayerCombatTimer {
/// Plays the combat object's timer `channel` for `duration`; a duration above 0 gives way to
/// entry 495 when the state has a value for it.
void Start(StateControl* ctx, int32_t channel, float duration);
/// Arms her combat timers (see above).
void Arm(StateControl* ctx);
}  // namespace PlayerCombatTimer

void CombatTimer_StartChannel_Enter(StateControl* ctx);  // 170: the channel of entry 494, open-ended
void CombatTimer_Arm_Exit(StateControl* ctx);            // 166
void CombatTimer_ArmOnFirstFrame(StateControl* ctx);     // 167 Continue and Update
void CombatTimer_ArmOnce_Reset(StateControl* ctx);       // 169 Enter and Continue
void CombatTimer_ArmOnce_Update(StateControl* ctx);      // 169 Update

}  // namespace zyn
