#pragma once
// The two launches of controller 0: the dodge jump (157), thrown on a parabola from the grab
// link's launch velocity with the dodge direction of entry 230, and the jump take-off (73),
// which leaves water or the ground and turns her to the jump direction.
//
//   records: {157, nullptr, nullptr, &DodgeJump_Exit, &DodgeJump_Update, &PlayerJump::PrepareLaunch,
//             &DodgeJump_PreContinue}

#include <cstdint>

namespace zyn {

class StateControl;

namespace PlayerJump {
/// The launch set-up: the grab link's launch and second heading, the dodge direction's
/// sideways cut, and the velocity of what carries her added.
void PrepareLaunch(StateControl* ctx);
}  // namespace PlayerJump

/// Entry 230's dodge direction applied to a launch's y: kept, zeroed or negated.
float DodgeDirectionY(int32_t direction, float y);

void DodgeJump_PreContinue(StateControl* ctx);  // 157
void DodgeJump_Update(StateControl* ctx);
void DodgeJump_Exit(StateControl* ctx);
void JumpTakeOff_Enter(StateControl* ctx);      // 73
void JumpTakeOff_Update(StateControl* ctx);
void JumpTakeOff_Exit(StateControl* ctx);

}  // namespace zyn
