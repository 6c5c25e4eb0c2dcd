/*
 * Builds each row afresh from the given block, the current profile and the multiplayer item data,
 * keeping nothing between calls.
 */
#include "game/ui/menus/loadouts/CatalogueLoadoutLists.h"

#include <algorithm>
#include <cstdio>

#include "game/player/profile/PlayerProfileManager.h"
#include "game/player/progression/MultiplayerItemData.h"
#include "game/ui/LoadoutCatalogue.h"
#include "game/ui/menus/MenuLookups.h"
#include "game/ui/menus/loadouts/LoadoutSlots.h"

namespace zyn {

uint32_t CatalogueLoadoutLists::ListLoadouts(int32_t team, const LoadoutBlock& block, Row* rows, uint32_t capacity) {
  const uint32_t count = std::min(LoadoutSlotCount(), capacity);
  // Rows past the returned count are left as the caller had them.
  for (uint32_t loadout = 0; loadout < count; ++loadout) FillRow(team, block, loadout, &rows[loadout]);
  return count;
}

void CatalogueLoadoutLists::FillRow(int32_t team, const LoadoutBlock& block, uint32_t loadout, Row* row) {
  const uint32_t side = LoadoutBlock::SideOfTeam(team);
  // The number shown starts at 1, so loadout 0 reads as 1; a name too long for the row is cut.
  std::snprintf(row->name, sizeof row->name, "%s %d", GetTeamName(team), static_cast<int>(loadout + 1));
  // The selection is a signed byte, so a negative one matches no row.
  row->selected = block.selectedLoadout[side] == static_cast<int8_t>(loadout);
  row->locked = !IsLoadoutSlotOpen(PlayerProfileManager::FindCurrentProfile(), loadout);
  const int32_t groupKey = side == 0 ? LoadoutCatalogue::kSideZeroGroup : LoadoutCatalogue::kSideOneGroup;
  LoadoutCatalogue(MultiplayerItemData::Current()).ResolveBlockLoadoutNames(groupKey, block, loadout, row->displayIds);
}

}  // namespace zyn
