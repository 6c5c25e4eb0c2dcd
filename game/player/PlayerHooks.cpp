#include "game/player/PlayerHooks.h"

#include "engine/world/WorldLayer.h"
#include "game/player/PlayerLayer.h"

namespace zyn {

void InstallPlayerHooks(WorldLayer& world) { world.SetInstanceLookups(&FindHudInstanceByName, &FindPlayerInstance); }

Instance* FindPlayerInstance(int32_t index) {
  PlayerLayer& players = GetPlayerLayer();
  if (index < 0 || static_cast<uint32_t>(index) >= players.PlayerCount()) return nullptr;
  return players.GetPlayer(static_cast<uint32_t>(index)).instance;
}

Instance* FindHudInstanceByName(const char*) { return nullptr; }

}  // namespace zyn
