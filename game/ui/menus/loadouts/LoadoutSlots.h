#pragma once
// The loadout slots of a side the loadout screens offer: as many as the multiplayer item data
// lists (never more than a side keeps; all of them without data), each open once the current
// profile meets its unlock requirement.
//
//   for (uint32_t slot = 0; slot < zyn::LoadoutSlotCount(); ++slot)
//     if (zyn::IsLoadoutSlotOpen(profile, slot)) ...

#include <cstdint>

namespace zyn {

class PlayerProfile;

/// The loadout slots per side: the item data's slot count, at most the side's loadouts;
/// all of them when the data is not loaded.
uint32_t LoadoutSlotCount();
/// True when the profile meets the slot's unlock requirement; every slot is open without a
/// profile's test to apply (null profile) or without a requirement.
bool IsLoadoutSlotOpen(PlayerProfile* profile, uint32_t slot);

}  // namespace zyn
