/*
 * Forwards to the menu and network managers, and searches the player list for the local player,
 * first as an index and from that as a pointer.
 */
#include "game/shell/frame/FrameShared.h"

#include "game/net/session/NetSessionQueries.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/ui/MenuLayer.h"

namespace zyn {

void MenuIdleStep() {
  GetMenuManager().IdleStep();
}

bool IsNetworkOffline() {
  return NetManagerBase::IsOffline();
}

int32_t FindLocalPlayerIndex() {
  PlayerList& players = GetPlayerList();
  for (uint32_t i = 0; i < players.Count(); ++i)
    if (players.At(i).controlKind == Player::kControlLocal) return static_cast<int32_t>(i);
  return -1;
}

Player* FindLocalPlayer() {
  const int32_t index = FindLocalPlayerIndex();
  // The sign is tested before the cast, since -1 would become 4294967295.
  return index >= 0 ? &GetPlayerList().At(static_cast<uint32_t>(index)) : nullptr;
}

}  // namespace zyn
