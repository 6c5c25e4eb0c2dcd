#pragma once
// Puts the replicated players' answers to the lower layers in force: the melee and combat
// networks, an online player's death report, and the respawn network (her fade-in switch is
// whether she spawned on a friend; her spawn transform is the pending respawn).
//
//   zyn::InstallPlayerCallServices();   // once, as the game makes its network manager

namespace zyn {

/// Installs them for good. Main thread.
void InstallPlayerCallServices();

}  // namespace zyn
