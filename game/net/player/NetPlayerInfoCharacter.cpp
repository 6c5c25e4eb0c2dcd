// The player's team and character: the owner asks for an alliance together with the
// character her profile prefers in it, so the master receives a consistent pair, and a
// character the table does not allow in her alliance is replaced.

#include "game/net/player/NetPlayerInfo.h"
#include "game/net/player/NetPlayerPreferences.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/ui/menus/CharacterTable.h"

namespace zyn {

int32_t NetPlayerInfo::GetCharacterForAlliance(uint8_t alliance) const {
  if (alliance == 0 || alliance >= kLoadoutTeams || !IsOwnedByLocalStation()) return -1;
  const LoadoutBlock* block = PlayerProfileManager::GetCurrentProfile().GetLoadoutData();
  CharacterTable& table = GetCharacterTable();
  uint32_t key = block != nullptr ? static_cast<uint32_t>(block->characters[alliance]) : 0;
  if (key == 0) key = table.DefaultFor(alliance);
  const CharacterEntry* entry = table.Find(key, alliance);
  return entry != nullptr ? entry->objectId : -1;
}

void NetPlayerInfo::RequestAlliance(uint8_t alliance) {
  if (!IsOwnedByLocalStation() || alliance == GetAlliance()) return;
  DoCallRMC_SetPlayerInfoData(GetCharacterForAlliance(alliance), alliance);
}

void NetPlayerInfo::RefreshCharacter() {
  const uint8_t alliance = GetAlliance();
  if (!GetCharacterTable().IsValidFor(m_dsData.m_netPlayerCharacterObjectID, alliance)) {
    const int32_t character = GetCharacterForAlliance(alliance);
    if (character != -1 && character != m_dsData.m_netPlayerCharacterObjectID)
      DoCallRMC_SetPlayerInfoData(character, alliance);
  }
  if (preferences_ != nullptr && preferences_->IsSettledMaster()) preferences_->WriteLoadout();
}

void NetPlayerInfo::OnDataReceived(uint8_t allianceBefore) {
  if (IsOwnedByLocalStation() && GetAlliance() != allianceBefore) RefreshCharacter();
  Raise(dtp::kSessionPlayerInfoChanged);
}

}  // namespace zyn
