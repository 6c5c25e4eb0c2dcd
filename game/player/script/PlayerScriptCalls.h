#pragma once
// The two functions of the player's script class that the engine calls, written in script:
// the state that tears the player down calls one, the state that refills her health and
// resets her fall and position records the other. The object's current state picks the
// version that runs; nothing happens without a script object or when the class has none.
//
//   zyn::CallPlayerScriptRestored(*player.instance);

namespace zyn {

class Instance;

/// The player is being taken down (network object released, inventory put away).
void CallPlayerScriptTornDown(const Instance& player);
/// Her health is refilled and her fall and position records reset.
void CallPlayerScriptRestored(const Instance& player);

}  // namespace zyn
