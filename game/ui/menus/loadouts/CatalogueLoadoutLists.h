#pragma once
// The loadout rows of a side as the loadout screens show them, from the multiplayer loadout
// catalogue: "<team name> <n>", whether the loadout is the side's selected one, whether its slot
// is locked for the current profile, and the display ids of its nine choices.
//
//   zyn::CatalogueLoadoutLists lists;
//   const uint32_t n = lists.ListLoadouts(4, *block, rows, zyn::kLoadoutsPerSide);

#include <cstdint>

#include "game/player/profile/PlayerProfileData.h"
#include "game/ui/menus/UiLoadoutLists.h"

namespace zyn {

class CatalogueLoadoutLists final : public UiLoadoutLists {
 public:
  /// One row per loadout slot of the side (LoadoutSlotCount), at most `capacity`.
  uint32_t ListLoadouts(int32_t team, const LoadoutBlock& block, Row* rows, uint32_t capacity) override;
  /// Fills the row of loadout `loadout` (0-4) of the team's side.
  static void FillRow(int32_t team, const LoadoutBlock& block, uint32_t loadout, Row* row);
};

}  // namespace zyn
