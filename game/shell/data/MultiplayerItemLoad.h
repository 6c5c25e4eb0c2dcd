#pragma once
// The multiplayer loadout and item data: the resident data record of the object the content
// manager chooses for multiplayer loadouts (kind 2), loaded once beside the progression data,
// checked and handed down to the profile's loadout and store queries
// (zyn::MultiplayerItemData::Current).
//
//   zyn::LoadMultiplayerItemData();   // InitGame, once; nothing when no object is named
//
// Main thread only.

namespace zyn {

/// Loads the object once; fatal when its record fails the check.
void LoadMultiplayerItemData();
/// Forgets the data and the handed-down view.
void ForgetMultiplayerItemData();

}  // namespace zyn
