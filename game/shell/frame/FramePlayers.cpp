/*
 * Picks players from the player layer and returns pointers to the records themselves, not copies,
 * or null when no player fits.
 */
#include "game/shell/frame/FramePlayers.h"

#include "game/player/PlayerLayer.h"

namespace zyn {

Player* FindLocalPlayer() {
  PlayerLayer& players = GetPlayerLayer();
  for (uint32_t i = 0; i < players.PlayerCount(); ++i)
    if (players.GetPlayer(i).controlKind == Player::kControlLocal) return &players.GetPlayer(i);
  return nullptr;
}

Instance* PlayerZeroInstance() {
  PlayerLayer& players = GetPlayerLayer();
  return players.PlayerCount() > 0 ? players.GetPlayer(0).instance : nullptr;
}

}  // namespace zyn
