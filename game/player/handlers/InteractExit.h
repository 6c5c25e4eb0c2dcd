#pragma once
// The exit of entry 273 (player controller 0): ends the interaction with an object that the
// entry's Enter started, on the peer that runs it. It tells the network (her network player's
// replicated index, the object's network interaction component on the host), resets her
// interact animation goal, detaches her from an object that held her, ends the entry on the
// object's interact component, hands a pick-up item to her inventory, tells the interaction
// listeners, idles a weapon object, resets her interaction proxy bit, clears the record and
// starts her interaction cooldown. An object that no longer lives is no object.
//
//   state list: Running(273, &InteractEntry_Begin, ..., &InteractExit_Exit, &InteractEntry_Update)

#include <cstdint>

namespace zyn {

class StateControl;

/// Ends the interaction the player's interaction record holds; returns -1.
int32_t InteractExit(StateControl* ctx);
/// Entry 273's Exit handler: InteractExit.
void InteractExit_Exit(StateControl* ctx);

/// The player's interaction cooldown after an exit, in milliseconds.
inline constexpr uint32_t kInteractExitCooldownMs = 250;

}  // namespace zyn
