#pragma once
// What the game keeps about one player from one start to the next: the local profile data
// (saved in "profile.dat"), the copy on the online services, the store user id, the member
// account, and the multiplayer items the player has looked at. The profile manager owns the
// profiles; setters change the local data and request the deferred profile save, never
// write it; accessors without local data answer fixed defaults.
//
//   zyn::PlayerProfile& profile = zyn::PlayerProfileManager::GetCurrentProfile();
//   profile.GiveAward(index, 0);                      // once; events, store, bit
//   profile.SetMpSalvage(profile.GetMpSalvage() + 50);
//   if (profile.SyncOnline()) ...                     // an upload started (on a save)

#include <cstdint>
#include <memory>
#include <vector>

#include "game/player/profile/KVRAccount.h"
#include "game/player/profile/PlayerProfileData.h"
#include "game/player/profile/ProfileOnline.h"
#include "game/player/profile/ProfileServices.h"

namespace zyn {

class PlayerInfo;
class ServerEntity;
class PlayerProfile;

/// Told once when another player's profile has been fetched.
class ProfileReadyListener {
 public:
  virtual ~ProfileReadyListener() = default;
  virtual void OnProfileReady(PlayerProfile& profile) = 0;
};

/// The axes of the look options the camera reads.
enum class LookAxis : uint8_t { kPitch, kYaw };

/// The option numbers of the option screens' dispatch.
enum ProfileOption : uint32_t {
  kProfileOptionDifficulty = 28, kProfileOptionTextLanguage, kProfileOptionSubtitles, kProfileOptionSfxVolume, kProfileOptionMusicVolume,
  kProfileOptionVoiceAlwaysSend, kProfileOptionVoiceVolume, kProfileOptionMouseInvertY, kProfileOptionMouseInvertX, kProfileOptionMouseInvertAimY,
  kProfileOptionMouseInvertAimX, kProfileOptionMouseSensitivity, kProfileOptionMouseAimSensitivity, kProfileOptionMouseSmoothing,
  kProfileOptionAimMode, kProfileOptionRunMode, kProfileOptionShowButtonHints, kProfileOptionPadInvertY, kProfileOptionPadInvertX,
  kProfileOptionPadInvertAimY, kProfileOptionPadInvertAimX, kProfileOptionVibration, kProfileOptionPadAimSensitivity
};

class PlayerProfile {
 public:
  /// Sync states: the server copy not known yet, not on the server, on the server.
  static constexpr uint8_t kSyncFetch = 0;
  static constexpr uint8_t kSyncCreate = 1;
  static constexpr uint8_t kSyncUpdate = 2;
  /// The content index that always counts as unlocked.
  static constexpr uint32_t kAlwaysUnlocked = 0xffff;
  /// The achievement id of an award without store achievement or achievement bit.
  static constexpr uint32_t kNoAchievement = 131;
  /// Filters of CountEarnedAwards.
  static constexpr uint32_t kCountAll = 17;
  static constexpr uint32_t kCountWithoutAchievement = 1;
  static constexpr uint32_t kCountWithAchievement = 16;
  /// Salvage never goes above this.
  static constexpr int32_t kMaxSalvage = 99999999;

  /// A profile of a local user (its local data reset, the store id taken) or, for user
  /// index -1, another player's profile without local data.
  explicit PlayerProfile(int8_t userIndex);
  ~PlayerProfile() { Release(); }
  PlayerProfile(const PlayerProfile&) = delete;
  PlayerProfile& operator=(const PlayerProfile&) = delete;

  // Data and lifetime.
  /// The local data, else the online data; null without either.
  PlayerProfileData* GetProfileData();
  bool HasData() const { return local_ != nullptr || online_ != nullptr; }
  LocalPlayerProfileData* GetLocalData() { return local_.get(); }
  OnlinePlayerProfileData* GetOnlineData() { return online_.get(); }
  int8_t GetUserIndex() const { return userIndex_; }
  uint64_t GetStoreUserId() const { return storeUserId_; }
  void SetStoreUserId(uint64_t id) { storeUserId_ = id; }
  uint8_t GetSyncState() const { return syncState_; }
  PlayerInfo* GetPlayerInfo() const { return playerInfo_; }
  /// Links the profile and a player info both ways (null: unlinks); the record it showed
  /// before no longer points here.
  void SetPlayerInfo(PlayerInfo* info);
  const ProfileRequest* GetCurrentRequest() const { return request_.get(); }
  /// Takes new local data (the old deleted) and the store id; gives "Shopaholic" when every
  /// store item is owned; recounts award progress.
  void SetLocalData(std::unique_ptr<LocalPlayerProfileData> data);
  /// Loads the local data of a save record (its version checked by the caller), links the
  /// player info, applies the options and starts a fetch of the online copy.
  void LoadFromSave(const LocalPlayerProfileData& saved);
  /// Takes new online data; with local data, ORs its achievement and licence words in.
  void SetOnlineData(std::unique_ptr<OnlinePlayerProfileData> data);
  /// One step of the online synchronisation; true when it started a create or update.
  bool SyncOnline();
  /// Starts a fetch of this profile's user (the online data dropped first).
  void StartFetch();
  /// Completion of the current request (from CompleteProfileRequest).
  void OnRequestCompleted(const std::shared_ptr<ProfileRequest>& request, int32_t result, const ServerEntity* answer);
  void SetReadyListener(ProfileReadyListener* listener) { readyListener_ = listener; }
  /// Drops both data, detaches the request, unlinks the player info, frees the seen items.
  void Release();

  // Content, health and the small tables.
  bool IsContentUnlocked(uint32_t index) const;
  void UnlockContent(uint32_t index);
  void AddHealthBonus(float amount);
  void ApplyHealthBonus();
  int32_t GetSmallTableValue(bool tableB, int32_t key) const;
  void SetSmallTableValue(bool tableB, int32_t key, int32_t value, bool save);
  /// Adds 1 to the counter the player script raises and requests the profile save (nothing
  /// without local data).
  void RaiseScriptCounter();
  /// Adds 1 to the view counter (below LocalPlayerProfileData::kExtrasViewCount; another is
  /// ignored) and sets the extras-visited flag; the next profile save writes them (nothing
  /// without local data).
  void CountExtrasView(uint32_t view);
  /// The view counter and the flag; 0 and false without local data or for another view.
  uint32_t ExtrasViewCount(uint32_t view) const;
  bool HasVisitedExtras() const;
  uint8_t* GetProgressionItems() { return local_ != nullptr ? local_->progressionItems : nullptr; }
  LocalPlayerProfileData::SmallTableEntry* GetSmallTableA() { return local_ != nullptr ? local_->tableA : nullptr; }
  /// Set 6, list-1 awards and the small tables from other data; recounts award progress.
  void CopyMultiplayerProgress(const LocalPlayerProfileData& other);
  void ShowStoreProfile(uint64_t userId) { GetProfileStore().ShowUserPage(userId); }
  void ClearMembersAccount();
  void UpdateMembersAccount(const KVRAccount& account);
  const KVRAccount& GetMembersAccount() const { return account_; }
  /// Adds play time to "i32_SpGenSeconds".
  void AddPlayTime(uint32_t seconds);

  // Awards and achievements.
  bool GiveAward(uint32_t index, uint32_t list);
  bool GiveAwardByName(const char* name, uint32_t list);
  bool IsAwardEarned(uint32_t index, uint32_t list) const;
  uint32_t CountEarnedAwards(uint32_t list, uint32_t filter) const;
  uint32_t GetAwardPercent(uint32_t list) const;
  void RecountAwardProgress();
  void SetAchievementBit(uint32_t bit, uint32_t list);
  uint32_t CountAchievementBits(uint32_t list) const;
  void PostAchievementToSocial(uint32_t achievementId, const char* awardName);

  // Multiplayer loadouts, progression and item store.
  const LoadoutBlock* GetLoadoutData();
  void SetLoadoutBlock(const LoadoutBlock& block, bool save);
  void SelectLoadout(uint32_t loadout);
  int32_t GetMpXP() { return MpValue(kMpXP); }
  int32_t GetMpSalvage() { return MpValue(kMpSalvage); }
  int32_t GetMpPrestige() { return MpValue(kMpPrestige); }
  void SetMpXP(int32_t xp);
  void SetMpSalvage(int32_t salvage);
  void SetMpPrestige(int32_t prestige);
  uint32_t GetMpLevel() { return GetLevelForXP(GetMpXP()); }
  bool IsMaxLevel();
  bool CanPrestige();
  bool MeetsRequirement(const ItemRequirement& requirement);
  bool MeetsSlotRequirement(uint32_t slot);
  bool IsItemOwned(const StoreItem& item) const;
  bool CanBuyItem(const StoreItem& item);
  bool BuyItem(const StoreItem& item);
  void RevokeItem(const StoreItem& item);
  bool AllStoreItemsOwned() const;
  void MarkItemSeen(uint16_t id, uint32_t category);
  bool IsItemSeen(uint16_t id, uint32_t category) const;
  /// Whether an item of the category (or, with attachments, an attachment of a firearm) is
  /// not seen and its requirement met; a firearm with a new attachment becomes new again.
  bool HasNewItems(uint32_t category, bool withAttachments);
  /// Writes the seen items into the loadout block (before a profile save).
  void WriteSeenItemsToBlock();
  /// Rebuilds the seen items from the loadout block (after a load).
  void ReadSeenItemsFromBlock();
  static uint32_t GetLevelThreshold(uint32_t level);
  static uint32_t GetLevelForXP(int32_t xp);
  static uint32_t GetLevelCount();

  // Options and progress fields.
  float GetOption(uint32_t option);
  void SetOption(uint32_t option, float value);
  int32_t GetDifficulty();
  void SetDifficulty(int32_t difficulty);
  /// Counts a new game started at the difficulty (0 easy, 1 normal, 2 hard; others count none).
  void CountNewGame(int32_t difficulty);
  bool GetVibration() const { return OptionBit(&ProfileOptions::bits1, 1, true); }
  void SetVibration(bool on, bool preview);
  void SetSubtitles(bool on);
  void SetRunMode(bool on);
  void SetShowButtonHints(bool on);
  void SetMouseSmoothing(bool on);
  void SetGamepadAimSensitivity(int32_t level);
  void SetContrast(float contrast);
  /// The picture's contrast (0.5 without data).
  float GetContrast() const;
  /// Whether the display calibration was shown (false without data).
  bool IsCalibrated() const;
  void SetCalibrated(bool calibrated);
  /// Whether the members-service prompt was answered (false without data).
  bool IsMembersPromptDone() const;
  /// Marks the members-service prompt answered; the caller requests the profile save.
  void SetMembersPromptDone();
  /// Whether progress is shared to the social network (false without data).
  bool GetShareEnabled() const;
  void SetShareEnabled(bool on);
  /// Whether the main menu shows its breadcrumb (false without data).
  bool GetBreadcrumbFlag() const;
  /// The save slot play continues from (1 without data), and the second slot kept beside it.
  int32_t GetSaveSlot() const;
  void SetSaveSlot(int32_t slot);
  int32_t GetSecondSaveSlot() const;
  /// The picture's brightness (1.0 without data).
  float GetBrightness() const;
  void SetBrightness(float brightness);
  /// The display options' switch (true without data).
  bool GetDisplayOption() const;
  void SetDisplayOption(bool on);
  void SetVolume(uint32_t option, float volume);
  void SetMouseSensitivity(float value);
  void SetMouseAimSensitivity(float value);
  void SetScreenSize(float size);
  float GetVoiceChatVolume() const;
  void SetVoiceChatVolume(float volume);
  /// Whether the main menu has announced the downloadable-content entry (true past the 128
  /// flags and without data, so nothing is announced then).
  bool IsContentAnnounced(uint32_t entry) const;
  /// Marks the entry announced; the caller requests the profile save.
  void SetContentAnnounced(uint32_t entry);
  void MarkTraitGained(uint32_t trait);
  bool IsTraitGained(uint32_t trait) const;
  /// Gains every recorded trait again on a player info, without announcement.
  void ReapplyTraits(PlayerInfo& info) const;
  void RaiseWeaponChain(uint32_t itemKind, uint16_t itemId);
  uint16_t GetChainItem(uint16_t itemId) const;
  void SetHighestChapter(int32_t chapter);
  bool TestContentFlag(uint32_t bit) const;
  void SetContentFlag(uint32_t bit, bool set);
  bool IsGameComplete() const { return local_ != nullptr && local_->options.gameComplete != 0; }
  /// Stores the game-complete byte; a change requests a profile save. True when it changed.
  bool SetGameComplete(bool complete);
  uint32_t CountIntro();
  /// Whether the axis is inverted for the mouse or the pad (the look option bits).
  bool IsLookInverted(LookAxis axis, bool mouse) const;
  void ResetOptionsToDefaults(bool invertDefault, int32_t difficultyDefault);
  void ApplyAllOptions();

 private:
  struct SeenItem {
    uint32_t id;
    uint32_t category;
    uint8_t seen;
  };

  int32_t MpValue(uint32_t key);
  void StoreMpValue(uint32_t key, int32_t value);
  bool OptionBit(uint8_t ProfileOptions::*field, uint32_t bit, bool fallback) const;
  void SetOptionBit(uint8_t ProfileOptions::*field, uint32_t bit, bool on);
  bool RunAwardSteps(uint32_t index, uint32_t list, bool unlockItem, bool notify);
  void StartRequest(ProfileRequestKind kind);
  void PutUploadsBack();
  std::vector<SeenItem>::const_iterator FindSeen(uint32_t id, uint32_t category) const;
  bool IsNewItem(const LoadoutMenuItem& item, uint32_t category);

  std::unique_ptr<LocalPlayerProfileData> local_;
  int8_t userIndex_;
  PlayerInfo* playerInfo_ = nullptr;
  uint64_t storeUserId_ = 0;
  std::shared_ptr<ProfileRequest> request_;
  std::unique_ptr<OnlinePlayerProfileData> online_;
  uint8_t syncState_ = kSyncFetch;
  ProfileReadyListener* readyListener_ = nullptr;
  KVRAccount account_;
  std::vector<SeenItem> seen_;
};

/// Finishes a request with its result (and, for a fetch that succeeded, the server's
/// answer) and tells its profile unless it was detached. Main thread.
void CompleteProfileRequest(const std::shared_ptr<ProfileRequest>& request, int32_t result, const ServerEntity* answer);

}  // namespace zyn
