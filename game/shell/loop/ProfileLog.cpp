/*
 * Writes a one-line summary of the current profile to the log, tagged with the caller's event: its
 * version, the counts in set 0 that differ from their defaults, and the state of the local player
 * info. Without local profile data it logs a short line and stops.
 */
#include "game/shell/loop/ProfileLog.h"

#include <string>

#include "engine/core/log/Log.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/player/progression/PlayerInfo.h"
#include "game/player/progression/PlayerInfoList.h"

namespace zyn {

void LogCurrentProfile(const char* event) {
  PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  const LocalPlayerProfileData* local = profile != nullptr ? profile->GetLocalData() : nullptr;
  if (local == nullptr) {
    Log("Profile %s: no local profile", event);
    return;
  }
  std::string changes;
  local->base.set0.WriteNonDefault(changes, false);
  const PlayerInfo* info = GetPlayerInfoList().GetLocalPlayerInfo();
  char slot[64];
  if (info != nullptr) {
    // The longest text, a ten-digit count with "shows this profile", takes 37 characters and fits
    // the buffer.
    snprintf(slot, sizeof slot, "%u traits, %s", info->traits.CountTraits(),
             info->profile == profile ? "shows this profile" : "shows no profile");
  } else {
    snprintf(slot, sizeof slot, "none");
  }
  Log("Profile %s: version %u, set 0 %s: %s; player info slot 0: %s", event, local->version,
      local->base.set0.IsChanged() ? "changed" : "unchanged", changes.empty() ? "(no counts)" : changes.c_str(), slot);
}

}  // namespace zyn
