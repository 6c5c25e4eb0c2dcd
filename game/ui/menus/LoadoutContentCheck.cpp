/*
 * Decides which loadout content may stay by asking the online services about its pack, and runs
 * the current profile's loadouts through that same test, passed to the catalogue as a callback.
 */
#include "game/ui/menus/LoadoutContentCheck.h"

#include <cstdio>

#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/player/progression/MultiplayerItemData.h"
#include "game/ui/LoadoutCatalogue.h"
#include "game/ui/menus/UiOnlineServices.h"

namespace zyn {

bool IsLoadoutContentInstalled(uint32_t packMask, uint32_t featureMask) {
  if (packMask == 0) return true;
  // The content manager reads a pack's mask as hexadecimal text.
  char text[16];
  // Eight hexadecimal digits and the terminator fit easily; a mask of 32 becomes "20", without a
  // prefix.
  std::snprintf(text, sizeof text, "%x", packMask);
  return GetUiOnlineServices().IsContentAvailable(text, featureMask);
}

void ResetUninstalledLoadoutItems() {
  PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  const LoadoutBlock* stored = profile != nullptr ? profile->GetLoadoutData() : nullptr;
  if (stored == nullptr) return;
  // Validation edits this copy, so the profile's block changes only through SetLoadoutBlock.
  LoadoutBlock checked = *stored;
  const LoadoutCatalogue catalogue(MultiplayerItemData::Current());
  if (catalogue.ValidateLoadoutContent(&checked, IsLoadoutContentInstalled)) profile->SetLoadoutBlock(checked, true);
}

}  // namespace zyn
