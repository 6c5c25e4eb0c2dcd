#include "game/ui/menus/members/UiMembersService.h"

#include <algorithm>

#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileManager.h"

namespace zyn {

bool MembersMenuAccount::HasError(int32_t code) const { return std::find(errors.begin(), errors.end(), code) != errors.end(); }

void ResetProfileMembersAccount() {
  if (PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile()) profile->ClearMembersAccount();
}

void StoreProfileMembersAccount(const MembersMenuAccount& account) {
  PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  if (profile == nullptr) return;
  KVRAccount stored;
  stored.Reset(account.userId);
  stored.status = account.linkState;
  stored.socialConnected = account.linkState == MembersMenuAccount::kLinked && account.socialLinked ? 1 : 0;
  profile->UpdateMembersAccount(stored);
}

uint64_t ProfileMembersUserId() {
  const PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  return profile != nullptr ? profile->GetMembersAccount().userId : 0;
}

ServiceSlot<UiMembersService>& UiMembersServiceSlot() {
  static LeastUiMembersService least;
  static ServiceSlot<UiMembersService> slot(least);
  return slot;
}

UiMembersService& GetUiMembersService() { return UiMembersServiceSlot().Get(); }

}  // namespace zyn
