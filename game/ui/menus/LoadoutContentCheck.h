#pragma once
// The content test the loadout screens list items by, and the main menu's check of the current
// profile's multiplayer loadouts against the installed content: an item of a content pack that
// is not installed goes back to its side's default (a firearm without its attachments), and a
// block that changed is stored and saved.
//
//   zyn::ResetUninstalledLoadoutItems();   // the main menu's entry

#include <cstdint>

namespace zyn {

/// True when the content of a pack (its single-bit mask, 0 the base game) with its features is
/// installed: the loadout catalogue's content test.
bool IsLoadoutContentInstalled(uint32_t packMask, uint32_t featureMask);

/// Nothing without a current profile, a loadout block or multiplayer item data.
void ResetUninstalledLoadoutItems();

}  // namespace zyn
