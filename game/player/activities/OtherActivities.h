#pragma once
// The small one-line activities of controller 0: the heading a targeted jump leaves her with
// (Exit of 44 and 45), the state timer of entries 105 and 106, the exit stamp of entry 349,
// the game-clock stamp of entry 184 (controllers 0 and 1), the empty entries 341 and 342, and
// the state-event timer that entry 631 sets, and entry 334's event of entry 628, sent by
// entry 629's mode once on entry, each time the state-event timer is out, or on leaving; and
// entry 329 (controllers 0 and 1), which shows her and her inventory's items while it runs;
// entry 153, under which the local player hears the world as from under water; and entry 69,
// which marks her attach as held and, on leaving, tells her target she let go; and entry 22
// (controllers 0 and 1), which tells her instance each change of her combat object's value;
// and entry 352, which keeps a copy of her target candidate and on leaving clears both; entry
// 66, which hands her grab link's value to her reaction value; and entry 98 of her follower
// controller, which starts her blend weight at full.
//
//   records: {105, &StateTimer_Enter, nullptr, nullptr, &StateTimer_Update, ...}

namespace zyn {

class StateControl;

namespace PlayerStateEvent {
/// Her state-event timer = entry 631 read through her controllers (30 frames without a value);
/// true when the entry had one.
bool ResetTimer(StateControl* ctx);
}  // namespace PlayerStateEvent

void StateEvent_Enter(StateControl* ctx);    // 334
void StateEvent_Update(StateControl* ctx);
void StateEvent_Exit(StateControl* ctx);
void Visibility_Enter(StateControl* ctx);    // 329
void Visibility_Exit(StateControl* ctx);
void UnderwaterSound_Enter(StateControl* ctx);  // 153
void UnderwaterSound_Exit(StateControl* ctx);
void CombatValue_Update(StateControl* ctx);   // 22
void AttachHold_PreEnter(StateControl* ctx);  // 69
void AttachHold_Exit(StateControl* ctx);
void JumpToTarget_Exit(StateControl* ctx);   // 44, 45 Exit
void ReactionValue_Copy(StateControl* ctx);  // 66 Enter and Continue
void BlendWeight_Enter(StateControl* ctx);   // 98 Enter (controller 3)
void StateTimer_Enter(StateControl* ctx);    // 105
void StateTimer_Update(StateControl* ctx);
void StateTimer_Reset(StateControl* ctx);    // 106 Enter
/// Whether the state timer has run out: it has reached the current state's entry 390 (0 when
/// absent), as entry 105's update stops it there; the animation programs ask it of her main
/// controller.
bool StateTimer_Expired(const StateControl* ctx);
void ExitStamp_Exit(StateControl* ctx);      // 349 Exit
void AuxStamp_Enter(StateControl* ctx);      // 184 Enter
void CandidateCopy_Keep(StateControl* ctx);  // 352 Enter and Continue
void CandidateCopy_Clear(StateControl* ctx); // 352 Exit

}  // namespace zyn
