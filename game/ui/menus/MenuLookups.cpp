#include "game/ui/menus/MenuLookups.h"

#include "engine/file/LocalizedText.h"
#include "game/ui/GlobalUiInfo.h"

namespace zyn {

const char* GetTeamName(int32_t key) {
  const GlobalUiInfo& info = GlobalUiInfo::Current();
  if (!info.IsValid()) return kUnknownTeamName;
  for (uint32_t i = 0; i < info.TeamCount(); ++i) {
    const UiTeamRow& row = info.Team(i);
    if (row.team != key) continue;
    if (row.textId > 0) return GetLocalizedString(row.textId);
    return row.name.Get() != nullptr ? row.name.Get() : kUnknownTeamName;
  }
  return kUnknownTeamName;
}

}  // namespace zyn
