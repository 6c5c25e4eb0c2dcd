/*
 * Answers small questions by walking tables held elsewhere: the UI teams, the award levels and the
 * root player list. Nothing is cached, so each call scans from the start and stops at the first
 * match.
 */
#include "game/ui/menus/MenuLookups.h"

#include "engine/file/LocalizedText.h"
#include "game/player/progression/ProgressionData.h"
#include "game/ui/GlobalUiInfo.h"

namespace zyn {

const char* GetTeamName(int32_t key) {
  const GlobalUiInfo& info = GlobalUiInfo::Current();
  if (!info.IsValid()) return kUnknownTeamName;
  for (uint32_t i = 0; i < info.TeamCount(); ++i) {
    const UiTeamRow& row = info.Team(i);
    if (row.team != key) continue;
    // A positive text id wins over the raw name, even when the row has both.
    if (row.textId > 0) return GetLocalizedString(row.textId);
    return row.name.Get() != nullptr ? row.name.Get() : kUnknownTeamName;
  }
  return kUnknownTeamName;
}

const char* FindLevelDescription(const char* text) {
  constexpr uint32_t kRoundAwardTable = 1;
  const ProgressionData& data = ProgressionData::Current();
  for (int32_t n = 0;; ++n) {
    // The table's length is not asked for; the first null entry ends the search.
    const ProgressionLevel* entry = data.GetLevelEntry(n, kRoundAwardTable);
    if (entry == nullptr) return "";
    // Addresses are compared, not characters: an equal text stored elsewhere does not match.
    if (GetLocalizedString(entry->nameText) == text) return GetLocalizedString(entry->descriptionText);
  }
}

bool IsPlayerInRootList(const UiOnlineServices::PlayerIdPair& player) {
  const UiOnlineServices::PlayerIdPair* players = nullptr;
  uint32_t count = 0;
  if (!GetUiOnlineServices().RootPlayers(&players, &count)) return false;
  for (uint32_t i = 0; i < count; ++i)
    if (players[i] == player) return true;
  return false;
}

}  // namespace zyn
