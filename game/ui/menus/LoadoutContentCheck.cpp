#include "game/ui/menus/LoadoutContentCheck.h"

#include <cstdio>

#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/player/progression/MultiplayerItemData.h"
#include "game/ui/LoadoutCatalogue.h"
#include "game/ui/menus/UiOnlineServices.h"

namespace zyn {

void ResetUninstalledLoadoutItems() {
  PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  const LoadoutBlock* stored = profile != nullptr ? profile->GetLoadoutData() : nullptr;
  if (stored == nullptr) return;
  LoadoutBlock checked = *stored;
  const LoadoutCatalogue catalogue(MultiplayerItemData::Current());
  // The content manager reads a pack's mask as hexadecimal text.
  const auto installed = [](uint32_t packMask, uint32_t featureMask) {
    if (packMask == 0) return true;
    char text[16];
    std::snprintf(text, sizeof text, "%x", packMask);
    return GetUiOnlineServices().IsContentAvailable(text, featureMask);
  };
  if (catalogue.ValidateLoadoutContent(&checked, installed)) profile->SetLoadoutBlock(checked, true);
}

}  // namespace zyn
