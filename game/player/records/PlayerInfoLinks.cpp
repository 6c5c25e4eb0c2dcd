// From a player to her participant record, its trait set and its profile.
#include "game/player/Player.h"
#include "game/player/progression/NetPlayerInfoFields.h"
#include "game/player/progression/PlayerInfo.h"
#include "game/player/progression/PlayerInfoList.h"

namespace zyn {

PlayerInfo* Player::GetPlayerInfo() const {
  PlayerInfoList& infos = GetPlayerInfoList();
  if (controlKind != kControlRemote) return infos.GetLocalPlayerInfo();
  // A remote player is known by the station of the replicated player-info bound to her.
  const PlayerInfo* bound = infos.FindByPlayer(this);
  if (bound == nullptr || bound->netInfo == nullptr) return nullptr;
  return infos.FindByNetId(bound->netInfo->StationId());
}

PlayerTraitSet* Player::GetTraitSet() const {
  PlayerInfo* info = GetPlayerInfo();
  return info != nullptr ? &info->traits : nullptr;
}

PlayerProfile* Player::GetProfile() const {
  PlayerInfo* info = GetPlayerInfo();
  return info != nullptr ? info->GetProfile() : nullptr;
}

}  // namespace zyn
