/*
 * Owns one list of profiles and hands out the current user's, creating the manager and a missing
 * profile on demand. Loading builds a profile from a save record, saving writes it back and may
 * start an upload, and GetProfileById adds fetched profiles of other players to the same list.
 * Local data tells the two sorts apart. When GetCurrentProfile finds no local profile for the
 * signed-in user it empties the list, so references and pointers handed out earlier are then no
 * longer valid.
 */
#include "game/player/profile/PlayerProfileManager.h"

#include "game/player/progression/PlayerInfo.h"

namespace zyn {
namespace profile_manager {

// The one manager; main thread only.
std::unique_ptr<PlayerProfileManager> gManager;

}  // namespace profile_manager

PlayerProfileManager& PlayerProfileManager::Create() {
  if (profile_manager::gManager == nullptr) {
    profile_manager::gManager = std::make_unique<PlayerProfileManager>();
    FillServerDataSetKeys();
  }
  return *profile_manager::gManager;
}

void PlayerProfileManager::Destroy() {
  if (profile_manager::gManager == nullptr) return;
  // Profiles are released while the manager still exists, since ClearProfiles returns at once
  // without one.
  ClearProfiles();
  profile_manager::gManager.reset();
}

PlayerProfile& PlayerProfileManager::CreateProfileForUser(int8_t userIndex) {
  PlayerProfileManager& manager = Get();
  if (userIndex == -1) userIndex = GetProfileServices().GetCurrentUserIndex();
  auto profile = std::make_unique<PlayerProfile>(userIndex);
  profile->ResetOptionsToDefaults(manager.invertDefault, manager.difficultyDefault);
  // The list holds pointers, so growing it does not move existing profiles and earlier references
  // stay valid.
  manager.profiles_.push_back(std::move(profile));
  return *manager.profiles_.back();
}

PlayerProfile& PlayerProfileManager::GetCurrentProfile() {
  PlayerProfileManager& manager = Get();
  const int8_t user = GetProfileServices().GetCurrentUserIndex();
  for (const auto& profile : manager.profiles_)
    if (profile->GetLocalData() != nullptr && profile->GetUserIndex() == user) return *profile;
  if (user != -1) {
    // The signed-in user has no local profile here, so the whole list goes, fetched profiles of
    // other players included.
    ClearProfiles();
    return CreateProfileForUser(user);
  }
  if (!manager.profiles_.empty()) return *manager.profiles_.front();
  return CreateProfileForUser(0);
}

PlayerProfile* PlayerProfileManager::FindCurrentProfile() {
  // The pointer is tested directly because Get would create the manager.
  if (profile_manager::gManager == nullptr) return nullptr;
  auto& profiles = profile_manager::gManager->profiles_;
  const int8_t user = GetProfileServices().GetCurrentUserIndex();
  for (const auto& profile : profiles)
    if (profile->GetLocalData() != nullptr && profile->GetUserIndex() == user) return profile.get();
  return profiles.empty() ? nullptr : profiles.front().get();
}

PlayerProfile& PlayerProfileManager::RecreateCurrentProfile() {
  PlayerProfileManager& manager = Get();
  const int8_t user = GetProfileServices().GetCurrentUserIndex();
  if (user == -1) return manager.profiles_.empty() ? CreateProfileForUser(0) : *manager.profiles_.front();
  ClearProfiles();
  return CreateProfileForUser(user);
}

bool PlayerProfileManager::LoadFromSaveRecord(const uint8_t* record, uint32_t size) {
  // The old profiles go before the record is checked, so a refused record leaves a profile with
  // defaults and not the previous one.
  if (CountLocalProfiles() > 0) ClearProfiles();
  // The image is read into a fresh object; a short record or another version is refused.
  auto saved = std::make_unique<LocalPlayerProfileData>();
  if (!saved->LoadImage(record, size)) {
    const int8_t user = GetProfileServices().GetCurrentUserIndex();
    CreateProfileForUser(user == -1 ? 0 : user);
    return false;
  }
  const int8_t user = GetProfileServices().GetCurrentUserIndex();
  PlayerProfileManager& manager = Get();
  manager.profiles_.push_back(std::make_unique<PlayerProfile>(user == -1 ? 0 : user));
  manager.profiles_.back()->LoadFromSave(*saved);
  return true;
}

bool PlayerProfileManager::SaveToRecord(uint8_t* record, uint32_t size, bool upload) {
  PlayerProfileManager& manager = Get();
  // Checked first because GetCurrentProfile would otherwise create a profile to save.
  if (manager.profiles_.empty()) return false;
  PlayerProfile& profile = GetCurrentProfile();
  profile.WriteSeenItemsToBlock();
  // Counters are cleared before the image is written: once a started upload carries them, saving
  // them too would send them a second time. Without a started upload they stay and are saved.
  if (upload && profile.SyncOnline() && profile.GetLocalData() != nullptr)
    profile.GetLocalData()->base.ResetKind(kServerKindCounters);
  const LocalPlayerProfileData* local = profile.GetLocalData();
  return local != nullptr && local->WriteImage(record, size);
}

void PlayerProfileManager::AttachToPlayerInfo(PlayerInfo& info) {
  if (!info.local) return;
  PlayerProfile& profile = GetCurrentProfile();
  profile.SetPlayerInfo(&info);
  profile.ApplyHealthBonus();
}

PlayerProfile* PlayerProfileManager::GetProfileById(uint64_t storeUserId, ProfileReadyListener* listener, bool refresh) {
  PlayerProfileManager& manager = Get();
  PlayerProfile& current = GetCurrentProfile();
  if (current.GetStoreUserId() == storeUserId) {
    if (listener != nullptr) listener->OnProfileReady(current);
    return &current;
  }
  auto& profiles = manager.profiles_;
  for (auto it = profiles.begin(); it != profiles.end(); ++it) {
    PlayerProfile& other = **it;
    if (other.GetLocalData() != nullptr || other.GetStoreUserId() != storeUserId) continue;
    if (refresh) {
      // Erasing invalidates the iterator, so the loop must end here; a new profile is then made
      // and fetched below.
      profiles.erase(it);
      break;
    }
    if (listener != nullptr) listener->OnProfileReady(other);
    return &other;
  }
  auto profile = std::make_unique<PlayerProfile>(-1);
  profile->SetStoreUserId(storeUserId);
  profile->SetReadyListener(listener);
  PlayerProfile& made = *profile;
  // The profile has its listener and its place in the list before the fetch starts. Moving the
  // unique_ptr leaves the object where it is, so made stays valid.
  profiles.push_back(std::move(profile));
  made.StartFetch();
  return &made;
}

uint32_t PlayerProfileManager::CountLocalProfiles() {
  uint32_t count = 0;
  for (const auto& profile : Get().profiles_)
    if (profile->GetLocalData() != nullptr) ++count;
  return count;
}

uint32_t PlayerProfileManager::CountProfiles() { return static_cast<uint32_t>(Get().profiles_.size()); }

void PlayerProfileManager::ClearProfiles() {
  if (profile_manager::gManager == nullptr) return;
  auto& profiles = profile_manager::gManager->profiles_;
  for (auto& profile : profiles) profile->Release();
  profiles.clear();
}

}  // namespace zyn
