/*
 * Attaches the current profile to a player-info record through PlayerProfileManager, but only when
 * the record is local and unlinked.
 */
#include "game/player/profile/ProfilePlayerInfoServices.h"

#include "game/player/profile/PlayerProfileManager.h"
#include "game/player/progression/PlayerInfo.h"

namespace zyn {

void ProfilePlayerInfoServices::CreateProfile(PlayerInfo& info) {
  if (info.local && info.profile == nullptr) PlayerProfileManager::AttachToPlayerInfo(info);
}

}  // namespace zyn
