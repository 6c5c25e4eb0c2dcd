#pragma once
// The multiplayer execution's state handlers: the attacker's exit from its finisher (entry
// 359), the victim's struggle value handed to its replicated player (entry 361) and the lost
// struggle on the session host (entry 362), which kills the victim by its executioner's hand.
//
//   Running(359, nullptr, nullptr, &MpExecution_Exit, nullptr)

namespace zyn {

class StateControl;

/// Entry 359, Exit: "OnExitMultiplayerFinisherRequest" to the owner.
void MpExecution_Exit(StateControl* ctx);
/// Entry 361, Exit: the master copy stores "mp_finisher_struggle_value" in her replicated player.
void MpFinisherStruggle_Exit(StateControl* ctx);
/// Entry 362, Enter: on the host, the lost struggle is announced and kills her.
void MpFinisherStruggleLost_Enter(StateControl* ctx);

}  // namespace zyn
