#include "game/ui/menus/loadouts/CatalogueLoadoutLists.h"

#include <algorithm>
#include <cstdio>

#include "game/player/profile/PlayerProfileManager.h"
#include "game/player/progression/MultiplayerItemData.h"
#include "game/ui/LoadoutCatalogue.h"
#include "game/ui/menus/MenuLookups.h"
#include "game/ui/menus/loadouts/LoadoutSlots.h"

namespace zyn {
namespace catalogue_lists {

/// An upgrade byte that names no upgrade.
constexpr uint8_t kNoUpgrade = 0xFF;

int8_t UpgradePosition(uint8_t stored) { return stored == kNoUpgrade ? -1 : static_cast<int8_t>(stored); }

}  // namespace catalogue_lists

uint32_t CatalogueLoadoutLists::ListLoadouts(int32_t team, const LoadoutBlock& block, Row* rows, uint32_t capacity) {
  const uint32_t count = std::min(LoadoutSlotCount(), capacity);
  for (uint32_t loadout = 0; loadout < count; ++loadout) FillRow(team, block, loadout, &rows[loadout]);
  return count;
}

void CatalogueLoadoutLists::FillRow(int32_t team, const LoadoutBlock& block, uint32_t loadout, Row* row) {
  using namespace catalogue_lists;
  const uint32_t side = LoadoutBlock::SideOfTeam(team);
  const uint32_t slot = side * kLoadoutsPerSide + loadout;
  std::snprintf(row->name, sizeof row->name, "%s %d", GetTeamName(team), static_cast<int>(loadout + 1));
  row->selected = block.selectedLoadout[side] == static_cast<int8_t>(loadout);
  row->locked = !IsLoadoutSlotOpen(PlayerProfileManager::FindCurrentProfile(), loadout);
  // The block keeps each firearm's second list's choice before its first's.
  const int8_t positions[4] = {
      UpgradePosition(block.primaryUpgrades[slot][1]), UpgradePosition(block.primaryUpgrades[slot][0]),
      UpgradePosition(block.secondaryUpgrades[slot][1]), UpgradePosition(block.secondaryUpgrades[slot][0])};
  const int32_t groupKey = side == 0 ? LoadoutCatalogue::kSideZeroGroup : LoadoutCatalogue::kSideOneGroup;
  const LoadoutCatalogue catalogue(MultiplayerItemData::Current());
  catalogue.ResolveLoadoutNames(groupKey, block.primary[slot], block.secondary[slot], block.thrown[slot], positions,
                                block.boosters[slot], block.relics[slot], row->displayIds);
}

}  // namespace zyn
