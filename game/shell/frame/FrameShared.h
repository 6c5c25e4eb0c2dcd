#pragma once
// What the pieces of the in-game frame share: the frame's seconds, the menus' idle step,
// the network role and the players as the frame picks them from the player list.
//
//   const float t = flow.gameFrameScale * zyn::kSecondsPerFrame;
//   if (zyn::Player* player = zyn::FindLocalPlayer()) ...

#include <cstdint>

#include "engine/instance/FrameTimeScale.h"

namespace zyn {

class Player;

/// One 30 Hz frame in seconds: a frame scale times this is the frame's seconds.
inline constexpr float kSecondsPerFrame = FrameTimeScale::kSecondsPerFrame;

/// The menu manager's idle step (nothing before the menus exist).
void MenuIdleStep();
/// True while no network game runs (also without a network manager).
bool IsNetworkOffline();
/// The index of the first player played on this machine, -1 when there is none.
int32_t FindLocalPlayerIndex();
/// That player, or null.
Player* FindLocalPlayer();

}  // namespace zyn
