#pragma once
// The owner of the profiles: one for the signed-in local user, plus the profiles of other
// players fetched for the player-profile screen. Created once during game initialisation
// (it fills the statistic sets' key names); main thread only.
//
//   zyn::PlayerProfileManager::Create();
//   zyn::PlayerProfileManager::LoadFromSaveRecord(buffer + 16, size - 16);   // profile.dat
//   zyn::PlayerProfile& profile = zyn::PlayerProfileManager::GetCurrentProfile();
//   zyn::PlayerProfileManager::SaveToRecord(buffer + 16, size - 16, true);

#include <cstdint>
#include <memory>
#include <vector>

#include "game/player/profile/PlayerProfile.h"

namespace zyn {

class PlayerProfileManager {
 public:
  /// The manager, made when missing (empty, invert default 0, difficulty default 1) with
  /// the key-name tables filled.
  static PlayerProfileManager& Create();
  /// Deletes the manager and its profiles (tests, shutdown).
  static void Destroy();

  /// The current user's profile, made when there is none (never null).
  static PlayerProfile& GetCurrentProfile();
  /// The current user's profile, else the first profile; null when there is none (made by
  /// nobody: for readers such as the camera that must not create one).
  static PlayerProfile* FindCurrentProfile();
  /// A new profile for a user (-1: the current user) with default options, appended.
  static PlayerProfile& CreateProfileForUser(int8_t userIndex);
  /// With no current user: the first profile or a new one for user 0; else a fresh profile
  /// for the current user.
  static PlayerProfile& RecreateCurrentProfile();
  /// Takes the profile data of a save record of `size` bytes: with the version 61480 a
  /// loaded profile for the current user, else a profile with defaults. True when loaded.
  static bool LoadFromSaveRecord(const uint8_t* record, uint32_t size);
  /// Writes the current profile's local data into a record (seen items first; with
  /// `upload`, a started upload takes the counters out of the local data). False when there
  /// is no profile or the record is too small.
  static bool SaveToRecord(uint8_t* record, uint32_t size, bool upload);
  /// Links a local player info with the current profile and applies the health bonus.
  static void AttachToPlayerInfo(PlayerInfo& info);
  /// The profile of a store user: the current one, an existing other one, or a new one
  /// whose fetch starts; the listener is told when it is ready.
  static PlayerProfile* GetProfileById(uint64_t storeUserId, ProfileReadyListener* listener, bool refresh);
  static uint32_t CountLocalProfiles();
  static uint32_t CountProfiles();
  static void ClearProfiles();

  /// The first option bit (pad invert y) and the difficulty given to new profiles.
  bool invertDefault = false;
  int32_t difficultyDefault = 1;

 private:
  static PlayerProfileManager& Get() { return Create(); }
  std::vector<std::unique_ptr<PlayerProfile>> profiles_;
};

}  // namespace zyn
