#pragma once
// The main menu's check of the current profile's multiplayer loadouts against the installed
// content: an item of a content pack that is not installed goes back to its side's default (a
// firearm without its attachments), and a block that changed is stored and saved.
//
//   zyn::ResetUninstalledLoadoutItems();   // the main menu's entry

namespace zyn {

/// Nothing without a current profile, a loadout block or multiplayer item data.
void ResetUninstalledLoadoutItems();

}  // namespace zyn
