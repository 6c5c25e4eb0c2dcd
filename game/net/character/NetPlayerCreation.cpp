// The local player character's replicated master.

#include <cstdint>

#include "engine/instance/Instance.h"
#include "game/net/character/NetPlayer.h"
#include "game/player/progression/PlayerInfo.h"
#include "game/player/progression/PlayerInfoList.h"

namespace zyn {

NetPlayer* NetPlayer::CreateForLocalPlayer(Instance& instance) {
  const PlayerInfo* local = GetPlayerInfoList().GetLocalPlayerInfo();
  if (local == nullptr) return nullptr;
  // The same object id as her player-info's: the two are paired by it.
  NetPlayer* player = Corvane::_DO_NetPlayer::Create(local->networkId);
  if (player == nullptr) return nullptr;
  player->PrepareLocalMaster();
  player->SetGameInstance(&instance);
  instance.netHandle = player->PeekHandle().GetValue();
  if (!player->Publish(0)) {
    instance.netHandle = 0;
    player->SetGameInstance(nullptr);
    return nullptr;
  }
  return player;
}

}  // namespace zyn
