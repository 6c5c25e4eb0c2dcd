#pragma once
// The game's own update-loop callbacks, registered with the shell by game initialisation:
// the player and NPC sensor updates, the gameplay update and the sky domes' update. Each runs
// once per shell update in registration order.
//
//   zyn::RegisterSensorUpdateCallbacks(shell);     // with the script manager
//   zyn::RegisterGameplayUpdateCallback(shell);    // with the player-info list
//   zyn::RegisterSkydomeUpdateCallback(shell);

namespace zyn {

class PCGameShell;

/// Registers the player sensor update and then the NPC sensor update.
void RegisterSensorUpdateCallbacks(PCGameShell& shell);
/// Registers the gameplay update.
void RegisterGameplayUpdateCallback(PCGameShell& shell);
/// Empties the sky slots and registers their update.
void RegisterSkydomeUpdateCallback(PCGameShell& shell);

}  // namespace zyn
