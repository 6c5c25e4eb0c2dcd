#pragma once
// The multiplayer respawn's fade-in (entry 240): the Enter places the respawned player, tells
// the rules and arms the fade from entries 682 (duration, ms) and 683 (final opacity, percent)
// when her replicated player asks for one; the Update raises her opacity linearly and, once
// the fade is over (or none runs), publishes "mp_respawn_fadein_done".
//
//   Running(240, &RespawnFadeIn_Enter, nullptr, ..., &RespawnFadeIn_Update)

namespace zyn {

class StateControl;

/// Entry 240, Enter.
void RespawnFadeIn_Enter(StateControl* ctx);
/// Entry 240, Update.
void RespawnFadeIn_Update(StateControl* ctx);

}  // namespace zyn
