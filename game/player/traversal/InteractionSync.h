#pragma once
// The player's interaction entry and its animation sync (player controller 0). Entry 273's
// Enter starts the interaction the record holds on the peer that owns her (telling her
// network player) and on the other peers (taking object and entry from it), arms the entry's
// wait and hold deadlines, publishes the sync inputs of her animation graph and tells the
// object; its Update keeps the pose inputs current for an object that moves and, when the
// hold runs out, brings her to the object. Entry 275's Enter publishes the same sync inputs
// as the confirmation starts. Entry 273's Exit is InteractExit (game/player/handlers).
//
//   Running(273, &InteractEntry_Begin, nullptr, &InteractExit_Exit, &InteractEntry_Update)
//   Running(275, &InteractSync_Begin, nullptr, nullptr, &ForceInteract_Confirm)

namespace zyn {

class StateControl;

/// Entry 273's Enter.
void InteractEntry_Begin(StateControl* ctx);
/// Entry 273's Update.
void InteractEntry_Update(StateControl* ctx);
/// Entry 275's Enter.
void InteractSync_Begin(StateControl* ctx);

/// Milliseconds of a span given in frames, truncated.
inline constexpr float kInteractMsPerFrame = 1000.0f / 30.0f;

}  // namespace zyn
