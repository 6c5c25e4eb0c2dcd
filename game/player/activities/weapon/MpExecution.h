#pragma once
// The multiplayer execution's state handlers: the attacker's start and exit of its finisher
// (entry 359), the victim's struggle value handed to its replicated player (entry 361) and the
// lost struggle on the session host (entry 362), which kills the victim by its executioner's
// hand.
//
//   Running(359, &MpExecution_Enter, nullptr, &MpExecution_Exit, nullptr)

namespace zyn {

class StateControl;

/// Entry 359, Enter: on her master copy the charged-kill decision for her melee target and the
/// resolved move published; on a replica the replicated move; "melee_move_active_id" set; on
/// the host the victim locked to her when no one else may finish it.
void MpExecution_Enter(StateControl* ctx);
/// Entry 359, Exit: "OnExitMultiplayerFinisherRequest" to the owner.
void MpExecution_Exit(StateControl* ctx);
/// Entry 361, Exit: the master copy stores "mp_finisher_struggle_value" in her replicated player.
void MpFinisherStruggle_Exit(StateControl* ctx);
/// Entry 362, Enter: on the host, the lost struggle is announced and kills her.
void MpFinisherStruggleLost_Enter(StateControl* ctx);

}  // namespace zyn
