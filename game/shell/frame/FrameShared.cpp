#include "game/shell/frame/FrameShared.h"

#include "game/net/NetManager.h"
#include "game/player/PlayerLayer.h"
#include "game/ui/MenuLayer.h"

namespace zyn {

void MenuIdleStep() {
  GetMenuManager().IdleStep();
}

bool IsNetworkOffline() {
  return NetManager::GetInstance().IsOffline();
}

int32_t FindLocalPlayerIndex() {
  PlayerLayer& players = GetPlayerLayer();
  for (uint32_t i = 0; i < players.PlayerCount(); ++i)
    if (players.GetPlayer(i).controlKind == Player::kControlLocal) return static_cast<int32_t>(i);
  return -1;
}

Player* FindLocalPlayer() {
  const int32_t index = FindLocalPlayerIndex();
  return index >= 0 ? &GetPlayerLayer().GetPlayer(static_cast<uint32_t>(index)) : nullptr;
}

}  // namespace zyn
