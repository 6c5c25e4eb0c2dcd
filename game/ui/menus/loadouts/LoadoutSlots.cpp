/*
 * Takes the number of slots from the item data and their locks from the profile.
 */
#include "game/ui/menus/loadouts/LoadoutSlots.h"

#include <algorithm>

#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileData.h"
#include "game/player/progression/MultiplayerItemData.h"

namespace zyn {

uint32_t LoadoutSlotCount() {
  const MultiplayerItemData& data = MultiplayerItemData::Current();
  if (!data.IsValid()) return kLoadoutsPerSide;
  // Data listing more slots is cut, because a block has room for kLoadoutsPerSide on each side.
  return std::min(data.GetSlotCount(), kLoadoutsPerSide);
}

bool IsLoadoutSlotOpen(PlayerProfile* profile, uint32_t slot) {
  return profile == nullptr || profile->MeetsSlotRequirement(slot);
}

}  // namespace zyn
