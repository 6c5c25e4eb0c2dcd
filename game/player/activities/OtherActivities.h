#pragma once
// The small one-line activities of controller 0: the heading a targeted jump leaves her with
// (Exit of 44 and 45), the state timer of entries 105 and 106, the exit stamp of entry 349,
// the game-clock stamp of entry 184 (controllers 0 and 1), the empty entries 341 and 342, and
// the state-event timer that entry 631 sets.
//
//   records: {105, &StateTimer_Enter, nullptr, nullptr, &StateTimer_Update, ...}

namespace zyn {

class StateControl;

namespace PlayerStateEvent {
/// Her state-event timer = entry 631 read through her controllers (30 frames without a value);
/// true when the entry had one.
bool ResetTimer(StateControl* ctx);
}  // namespace PlayerStateEvent

void JumpToTarget_Exit(StateControl* ctx);   // 44, 45 Exit
void StateTimer_Enter(StateControl* ctx);    // 105
void StateTimer_Update(StateControl* ctx);
void StateTimer_Reset(StateControl* ctx);    // 106 Enter
void ExitStamp_Exit(StateControl* ctx);      // 349 Exit
void AuxStamp_Enter(StateControl* ctx);      // 184 Enter

}  // namespace zyn
