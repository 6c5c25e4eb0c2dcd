#pragma once
// What the profile asks of the game above it: the current user, the deferred profile save,
// the session role, the progression and multiplayer data, and the game switches its options
// drive. The shell installs its own at start-up; until then the least default answers as a
// game with no user, no data and nothing to apply. Tests put a fake in force for a scope.
//
//   zyn::ProfileServices& game = zyn::GetProfileServices();
//   game.RequestProfileSave(false);

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "game/player/progression/LevelTable.h"

namespace zyn {

class PlayerInfo;
struct LoadoutBlock;

/// The fields of an award record that the profile uses.
struct AwardRecord {
  uint16_t nameText = 0;         ///< localized-string index of the name
  uint16_t descriptionText = 0;  ///< localized-string index of the description
  uint16_t unlockItem = 0xffff;  ///< unlocked-content index; 65535 none
  uint32_t achievementId = 0;    ///< 131: no store achievement and no achievement bit
};

/// An achievement record: its bit in the list's achievement word and its social text.
struct AchievementRecord {
  uint32_t bitIndex = 0;
  const char* text = nullptr;  ///< null or empty: none
};

/// The multiplayer level table of game mode 13.
struct MpLevelTable {
  uint32_t count = 0;
  const ProgressionLevelEntry* entries = nullptr;
  int32_t maxPrestige = 0;
};

/// The default weapons of one loadout.
struct DefaultLoadout {
  int32_t primary, secondary, thrown, booster, relic;
};

/// A requirement of an item, character or loadout slot.
struct ItemRequirement {
  static constexpr int32_t kLevel = 1;
  static constexpr int32_t kPrestige = 2;
  int32_t kind = 0;
  int32_t value = 0;
  uint8_t anyPrestigeMeetsLevel = 0;
};

/// A store item of the multiplayer item data.
struct StoreItem {
  uint8_t priced = 0;
  int32_t price = 0;
  uint16_t contentIndex = 0xffff;  ///< 65535 none
};

/// An item of the menu screens' multiplayer item lists.
struct LoadoutMenuItem {
  uint16_t id = 0;
  ItemRequirement requirement;
};

/// A post to the social network: five 64-character fields.
struct SocialPost {
  static constexpr uint32_t kFieldBytes = 64;
  char fields[5][kFieldBytes];
};

/// The session role that decides notifications and network updates.
enum class ProfileNetRole : uint8_t { kOffline, kHost, kClient };

class ProfileServices {
 public:
  virtual ~ProfileServices() = default;

  // Users, saves and session.
  /// The current user index; -1 when no user.
  virtual int8_t GetCurrentUserIndex() = 0;
  /// Asks the per-frame save step to write the profile save.
  virtual void RequestProfileSave(bool flag) = 0;
  /// The switch that suppresses profile progress writes.
  virtual bool IsNoSaveSet() = 0;
  virtual ProfileNetRole GetNetRole() = 0;
  /// The top-level state machine's current state number.
  virtual int32_t GetTopStateNumber() = 0;

  // Progression and multiplayer data (none when not loaded).
  virtual uint32_t GetAwardCount(uint32_t list) = 0;
  virtual bool GetAward(uint32_t list, uint32_t index, AwardRecord* out) = 0;
  /// The index of the named award of the list; -1 when none.
  virtual int32_t FindAwardByName(const char* name, uint32_t list) = 0;
  virtual bool FindAchievement(uint32_t id, AchievementRecord* out) = 0;
  /// The localized text of a string index; the UI text of a key (the key when unknown).
  virtual const char* GetLocalizedString(uint32_t index) = 0;
  virtual const char* LocalizeUiString(const char* key) = 0;
  /// Item ids of the upgrade chain of slot 0..3 (item kinds 14, 2, 0, 1); returns the count.
  virtual uint32_t GetWeaponChain(uint32_t slot, const uint16_t** ids) = 0;
  virtual bool GetMpLevelTable(MpLevelTable* out) = 0;
  /// The default loadout of a side's loadout; false when that data is not loaded.
  virtual bool GetDefaultLoadout(uint32_t side, uint32_t loadout, DefaultLoadout* out) = 0;
  /// The requirement of loadout slot n; false when the item data is not loaded.
  virtual bool GetSlotRequirement(uint32_t slot, ItemRequirement* out) = 0;
  virtual uint32_t GetStoreItemCount() = 0;
  virtual bool GetStoreItem(uint32_t index, StoreItem* out) = 0;
  /// Writes up to capacity items of a category's kind (0 to 4); returns how many.
  virtual uint32_t GetMenuItems(uint32_t category, uint32_t kind, LoadoutMenuItem* out, uint32_t capacity) = 0;
  /// Writes up to capacity attachments of an item; returns how many.
  virtual uint32_t GetMenuItemAttachments(uint32_t category, uint16_t item, LoadoutMenuItem* out, uint32_t capacity) = 0;

  // The player, the network player info and the social network.
  /// Sends a named event carrying a text to the info's player; false when it has none.
  virtual bool SendPlayerTextEvent(PlayerInfo* info, const char* event, const char* text) = 0;
  /// Sends a named event to the info's player, through its network object too when asked.
  virtual void SendPlayerEvent(PlayerInfo* info, const char* event, bool throughNetwork) = 0;
  /// The maximum health of the info's player: its base maximum plus the bonus.
  virtual void ApplyHealthBonus(PlayerInfo* info, float bonus) = 0;
  /// Applies a loadout block to the info's player (or none) and marks the local network
  /// player info for update.
  virtual void ApplyLoadout(PlayerInfo* info, const LoadoutBlock& block) = 0;
  /// Writes the selected loadout into the local network player info; its side (-1: none).
  virtual int32_t SelectNetLoadout(uint32_t loadout) = 0;
  /// Experience, salvage and prestige into the local network player info.
  virtual void SetNetProfileValues(int32_t xp, int32_t salvage, int32_t prestige) = 0;
  virtual void PostSocial(const SocialPost& post) = 0;

  // The game switches the options drive.
  virtual void SetDifficulty(int32_t difficulty) = 0;
  virtual void SetVibration(bool on) = 0;
  virtual void PadRumble(uint32_t pad, uint32_t strength, uint32_t length) = 0;
  virtual int32_t GetCurrentLanguage() = 0;
  virtual void SetSubtitleLanguage(int32_t language) = 0;
  virtual void SetRunFlag(bool on) = 0;
  virtual void SetButtonHints(bool on) = 0;
  virtual void SetMouseSmoothing(bool on) = 0;
  virtual void SetMouseRate(float rate) = 0;
  virtual void SetMouseAimRate(float rate) = 0;
  /// The local player's aim scale of sensitivity level n; false without a local player.
  virtual bool GetPlayerAimScale(int32_t level, float* scale) = 0;
  virtual void SetAimScale(float scale) = 0;
  virtual void SetContrast(float contrast) = 0;
  /// Gain of sound bus 0 (music), 1 (effects) or 2.
  virtual void SetBusGain(uint32_t bus, float gain) = 0;
  virtual void UpdateScreenInfo() = 0;
};

/// The game with no user, no data, offline, applying nothing.
class LeastProfileServices : public ProfileServices {
 public:
  int8_t GetCurrentUserIndex() override { return -1; }
  void RequestProfileSave(bool) override {}
  bool IsNoSaveSet() override { return false; }
  ProfileNetRole GetNetRole() override { return ProfileNetRole::kOffline; }
  int32_t GetTopStateNumber() override { return 0; }
  uint32_t GetAwardCount(uint32_t) override { return 0; }
  bool GetAward(uint32_t, uint32_t, AwardRecord*) override { return false; }
  int32_t FindAwardByName(const char*, uint32_t) override { return -1; }
  bool FindAchievement(uint32_t, AchievementRecord*) override { return false; }
  const char* GetLocalizedString(uint32_t) override { return ""; }
  const char* LocalizeUiString(const char* key) override { return key; }
  uint32_t GetWeaponChain(uint32_t, const uint16_t**) override { return 0; }
  bool GetMpLevelTable(MpLevelTable*) override { return false; }
  bool GetDefaultLoadout(uint32_t, uint32_t, DefaultLoadout*) override { return false; }
  bool GetSlotRequirement(uint32_t, ItemRequirement*) override { return false; }
  uint32_t GetStoreItemCount() override { return 0; }
  bool GetStoreItem(uint32_t, StoreItem*) override { return false; }
  uint32_t GetMenuItems(uint32_t, uint32_t, LoadoutMenuItem*, uint32_t) override { return 0; }
  uint32_t GetMenuItemAttachments(uint32_t, uint16_t, LoadoutMenuItem*, uint32_t) override { return 0; }
  bool SendPlayerTextEvent(PlayerInfo*, const char*, const char*) override { return false; }
  void SendPlayerEvent(PlayerInfo*, const char*, bool) override {}
  void ApplyHealthBonus(PlayerInfo*, float) override {}
  void ApplyLoadout(PlayerInfo*, const LoadoutBlock&) override {}
  int32_t SelectNetLoadout(uint32_t) override { return -1; }
  void SetNetProfileValues(int32_t, int32_t, int32_t) override {}
  void PostSocial(const SocialPost&) override {}
  void SetDifficulty(int32_t) override {}
  void SetVibration(bool) override {}
  void PadRumble(uint32_t, uint32_t, uint32_t) override {}
  int32_t GetCurrentLanguage() override { return 0; }
  void SetSubtitleLanguage(int32_t) override {}
  void SetRunFlag(bool) override {}
  void SetButtonHints(bool) override {}
  void SetMouseSmoothing(bool) override {}
  void SetMouseRate(float) override {}
  void SetMouseAimRate(float) override {}
  bool GetPlayerAimScale(int32_t, float*) override { return false; }
  void SetAimScale(float) override {}
  void SetContrast(float) override {}
  void SetBusGain(uint32_t, float) override {}
  void UpdateScreenInfo() override {}
};

ServiceSlot<ProfileServices>& ProfileServicesSlot();
/// The services in force; never null.
inline ProfileServices& GetProfileServices() { return ProfileServicesSlot().Get(); }

/// The store as the profile uses it: the signed-in user's id, achievements by name and the
/// overlay on a user's page. The default is the platform's local store client.
class ProfileStore {
 public:
  virtual ~ProfileStore() = default;
  virtual bool IsRunning() = 0;
  /// The signed-in user's 64-bit store id (0 when the store is not running).
  virtual uint64_t GetUserId() = 0;
  virtual bool SetAchievement(const char* name) = 0;
  virtual bool StoreStats() = 0;
  /// False when the store cannot answer; else the achieved flag.
  virtual bool GetAchievement(const char* name, bool* achieved) = 0;
  /// Opens the overlay on a store user's profile page.
  virtual void ShowUserPage(uint64_t userId) = 0;
};

ServiceSlot<ProfileStore>& ProfileStoreSlot();
inline ProfileStore& GetProfileStore() { return ProfileStoreSlot().Get(); }

}  // namespace zyn
