#pragma once
// The players' time-scale channel (channel 7) on the game's time-scale manager, as the player
// states' time-scale properties request and release it.
//
//   zyn::InstallGamePlayerTimeScale();   // InitInstanceSystem

namespace zyn {

/// The time-scale manager's channel 7 in force as the players' time scale.
void InstallGamePlayerTimeScale();

}  // namespace zyn
