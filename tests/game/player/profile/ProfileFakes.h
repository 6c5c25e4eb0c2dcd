/*
 * Lets profile code run without the game, the store or a server. Queries are answered from public
 * containers that a test fills beforehand, and commands are recorded in public fields that it
 * reads afterwards. Online requests are held until the test completes them, so it decides when and
 * with what result an answer arrives. The fixture installs the three fakes before it creates the
 * manager and destroys the manager while they are still in force.
 */
#pragma once
// Fakes of the profile's seams: the game (user, saves, data, option switches), the store and
// the online services, and a server answer; the fixture puts them in force and makes a fresh
// profile manager for each test.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/player/profile/ProfileOnline.h"
#include "game/player/profile/ProfileServices.h"

namespace profile_test {

// Lists such as saves, events and posts grow until a test clears them, while single values keep
// just the latest call. Lookups that fail return false and leave the output untouched.
class FakeGame final : public zyn::ProfileServices {
 public:
  int8_t GetCurrentUserIndex() override { return user; }
  void RequestProfileSave(bool flag) override { saves.push_back(flag); }
  bool IsNoSaveSet() override { return noSave; }
  zyn::ProfileNetRole GetNetRole() override { return role; }
  int32_t GetTopStateNumber() override { return topState; }
  // There are two lists, 0 and 1; another number reads as an empty list instead of indexing past
  // the array.
  uint32_t GetAwardCount(uint32_t list) override { return list < 2 ? static_cast<uint32_t>(awards[list].size()) : 0; }
  bool GetAward(uint32_t list, uint32_t index, zyn::AwardRecord* out) override {
    // The list is tested first, so the array is not indexed with a bad number.
    if (list >= 2 || index >= awards[list].size()) return false;
    *out = awards[list][index];
    return true;
  }
  int32_t FindAwardByName(const char* name, uint32_t list) override {
    // The key has the list before the name, the reverse of the parameters. An unknown name gives
    // -1, since 0 is a valid index.
    auto it = awardNames.find({list, name});
    return it != awardNames.end() ? it->second : -1;
  }
  bool FindAchievement(uint32_t id, zyn::AchievementRecord* out) override {
    auto it = achievements.find(id);
    if (it == achievements.end()) return false;
    *out = it->second;
    return true;
  }
  const char* GetLocalizedString(uint32_t index) override {
    // The string is kept in a map because the caller gets a bare pointer: map nodes do not move,
    // so looking up other indexes leaves it valid. Index 7 gives "text7".
    texts[index] = "text" + std::to_string(index);
    return texts[index].c_str();
  }
  const char* LocalizeUiString(const char* key) override {
    // One key gets a format string with a place for the award name; other keys come back
    // unchanged. The std::string makes this a comparison of text, not of pointers.
    return std::string(key) == "Facebook_Achievement_Awarded" ? "Earned %s!" : key;
  }
  uint32_t GetWeaponChain(uint32_t slot, const uint16_t** ids) override {
    // An empty chain returns 0 without setting the pointer. Otherwise the caller reads straight
    // from the vector, so a test must not resize it while the pointer is in use.
    if (slot >= 4 || chains[slot].empty()) return 0;
    *ids = chains[slot].data();
    return static_cast<uint32_t>(chains[slot].size());
  }
  bool GetMpLevelTable(zyn::MpLevelTable* out) override {
    // No levels stands for level data that is not loaded.
    if (levels.empty()) return false;
    *out = {static_cast<uint32_t>(levels.size()), levels.data(), maxPrestige};
    return true;
  }
  bool GetDefaultLoadout(uint32_t side, uint32_t loadout, zyn::DefaultLoadout* out) override {
    if (!defaultsLoaded) return false;
    // Builds values that tell where they came from: side 1, loadout 1 has base 110 and yields 111
    // to 115, while side 0, loadout 2 yields 21 to 25.
    const int32_t base = static_cast<int32_t>(side * 100 + loadout * 10);
    *out = {base + 1, base + 2, base + 3, base + 4, base + 5};
    return true;
  }
  bool GetSlotRequirement(uint32_t slot, zyn::ItemRequirement* out) override {
    if (slot >= slotRequirements.size()) return false;
    *out = slotRequirements[slot];
    return true;
  }
  uint32_t GetStoreItemCount() override { return static_cast<uint32_t>(storeItems.size()); }
  bool GetStoreItem(uint32_t index, zyn::StoreItem* out) override {
    if (index >= storeItems.size()) return false;
    *out = storeItems[index];
    return true;
  }
  uint32_t GetMenuItems(uint32_t category, uint32_t kind, zyn::LoadoutMenuItem* out, uint32_t capacity) override {
    // Indexing the map adds an empty list for an unknown key, so a category without items gives 0.
    return Copy(menuItems[{category, kind}], out, capacity);
  }
  uint32_t GetMenuItemAttachments(uint32_t category, uint16_t item, zyn::LoadoutMenuItem* out, uint32_t capacity) override {
    return Copy(menuAttachments[{category, item}], out, capacity);
  }
  // Returns how many items were copied, not how many exist: three items with capacity 2 give 2.
  static uint32_t Copy(const std::vector<zyn::LoadoutMenuItem>& items, zyn::LoadoutMenuItem* out, uint32_t capacity) {
    uint32_t n = 0;
    for (; n < items.size() && n < capacity; ++n) out[n] = items[n];
    return n;
  }
  bool SendPlayerTextEvent(zyn::PlayerInfo*, const char* event, const char* text) override {
    // Event and text are joined with a colon, so tests can compare plain strings.
    events.push_back(std::string(event) + ":" + text);
    return true;
  }
  void SendPlayerEvent(zyn::PlayerInfo*, const char* event, bool throughNetwork) override {
    // The suffix shows in the recorded string that the event was to go through the network.
    events.push_back(std::string(event) + (throughNetwork ? "+net" : ""));
  }
  void ApplyHealthBonus(zyn::PlayerInfo*, float bonus) override { healthBonus = bonus; }
  // Counts the calls without looking at the block, so tests compare the count before and after a
  // step.
  void ApplyLoadout(zyn::PlayerInfo*, const zyn::LoadoutBlock&) override { ++loadoutsApplied; }
  int32_t SelectNetLoadout(uint32_t) override { return -1; }
  void SetNetProfileValues(int32_t xp, int32_t salvage, int32_t prestige) override {
    // Replaces the earlier values, so an empty vector means that this was not called.
    netValues = {xp, salvage, prestige};
  }
  void PostSocial(const zyn::SocialPost& post) override { posts.push_back(post); }
  void SetDifficulty(int32_t value) override { difficulty = value; }
  void SetVibration(bool on) override { vibration = on; }
  void PadRumble(uint32_t pad, uint32_t strength, uint32_t length) override { rumbles.push_back({pad, strength, length}); }
  int32_t GetCurrentLanguage() override { return 3; }
  void SetSubtitleLanguage(int32_t language) override { subtitleLanguage = language; }
  void SetRunFlag(bool on) override { runFlag = on; }
  void SetButtonHints(bool on) override { buttonHints = on; }
  void SetMouseSmoothing(bool on) override { smoothing = on; }
  void SetMouseRate(float rate) override { mouseRate = rate; }
  void SetMouseAimRate(float rate) override { mouseAimRate = rate; }
  bool GetPlayerAimScale(int32_t, float*) override { return false; }
  void SetAimScale(float scale) override { aimScale = scale; }
  void SetContrast(float value) override { contrast = value; }
  void SetBusGain(uint32_t bus, float gain) override { busGains[bus] = gain; }
  void UpdateScreenInfo() override { ++screenUpdates; }

  int8_t user = 0;
  bool noSave = false;
  zyn::ProfileNetRole role = zyn::ProfileNetRole::kOffline;
  int32_t topState = 0;
  // The outer index is the list number, the inner one the award's index in it.
  std::vector<zyn::AwardRecord> awards[2];
  std::map<std::pair<uint32_t, std::string>, int32_t> awardNames;
  std::map<uint32_t, zyn::AchievementRecord> achievements;
  std::map<uint32_t, std::string> texts;
  std::vector<uint16_t> chains[4];
  std::vector<zyn::ProgressionLevelEntry> levels;
  int32_t maxPrestige = 0;
  bool defaultsLoaded = false;
  std::vector<zyn::ItemRequirement> slotRequirements;
  std::vector<zyn::StoreItem> storeItems;
  // Keyed by category and kind; the attachments below are keyed by category and item id.
  std::map<std::pair<uint32_t, uint32_t>, std::vector<zyn::LoadoutMenuItem>> menuItems;
  std::map<std::pair<uint32_t, uint32_t>, std::vector<zyn::LoadoutMenuItem>> menuAttachments;
  std::vector<bool> saves;
  std::vector<std::string> events;
  std::vector<zyn::SocialPost> posts;
  std::vector<std::vector<uint32_t>> rumbles;
  std::vector<int32_t> netValues;
  float healthBonus = 0.0f;
  int loadoutsApplied = 0;
  int32_t difficulty = -1;
  bool vibration = false;
  int32_t subtitleLanguage = 0;
  bool runFlag = false;
  bool buttonHints = false;
  bool smoothing = false;
  float mouseRate = 0.0f;
  float mouseAimRate = 0.0f;
  float aimScale = 0.0f;
  float contrast = 0.0f;
  std::map<uint32_t, float> busGains;
  int screenUpdates = 0;
};

// Achievements set through this fake are recorded but do not become achieved: GetAchievement
// answers from achievedNames, which the test fills itself.
class FakeStore final : public zyn::ProfileStore {
 public:
  bool IsRunning() override { return running; }
  uint64_t GetUserId() override { return userId; }
  bool SetAchievement(const char* name) override {
    set.push_back(name);
    return true;
  }
  bool StoreStats() override {
    ++stores;
    return true;
  }
  bool GetAchievement(const char* name, bool* achieved) override {
    // Checked before the achieved names, so a name in both sets gets no answer and the output
    // stays as it was.
    if (unanswered.count(name) != 0) return false;
    *achieved = achievedNames.count(name) != 0;
    return true;
  }
  void ShowUserPage(uint64_t id) override { shown = id; }

  bool running = true;
  uint64_t userId = 7001;
  std::vector<std::string> set;
  int stores = 0;
  std::set<std::string> achievedNames;
  std::set<std::string> unanswered;
  uint64_t shown = 0;
};

// Submit stores the request and nothing more, so a request stays pending until the test calls
// Complete.
class FakeOnline final : public zyn::ProfileOnlineClient {
 public:
  bool IsReady() override { return ready; }
  int32_t GetSignInState(int8_t) override { return signIn; }
  void Submit(const std::shared_ptr<zyn::ProfileRequest>& request) override { requests.push_back(request); }
  /// The last request, completed with a result.
  void Complete(int32_t result, const zyn::ServerEntity* answer = nullptr) {
    // Calling back() on an empty vector is undefined, so a missing request fails the test and
    // leaves this function first.
    ASSERT_FALSE(requests.empty());
    // The request stays in the list, so a second call without a new Submit would complete the same
    // one again.
    zyn::CompleteProfileRequest(requests.back(), result, answer);
  }

  bool ready = true;
  int32_t signIn = zyn::kOnlineSignedIn;
  std::vector<std::shared_ptr<zyn::ProfileRequest>> requests;
};

/// A server answer: members by name with their integer width.
class FakeEntity final : public zyn::ServerEntity {
 public:
  bool ReadInteger(const char* name, uint32_t bits, int64_t* value) const override {
    auto it = members.find(name);
    // The width must match as well as the name: a member stored with 32 bits is not found when
    // read with 64.
    if (it == members.end() || it->second.first != bits) return false;
    *value = it->second.second;
    return true;
  }
  // Maps a member name to its width in bits and its value.
  std::map<std::string, std::pair<uint32_t, int64_t>> members;
};

class ProfileTest : public ::testing::Test {
 protected:
  // Members are built before this body runs, so the manager is created with the fakes already
  // installed.
  ProfileTest() { zyn::PlayerProfileManager::Create(); }
  // The body runs before the members are destroyed, so the fakes still answer while the manager
  // goes down.
  ~ProfileTest() override { zyn::PlayerProfileManager::Destroy(); }

  zyn::PlayerProfile& Current() { return zyn::PlayerProfileManager::GetCurrentProfile(); }
  // Dereferences without a check, so it needs a current profile that has local data.
  zyn::LocalPlayerProfileData& Local() { return *Current().GetLocalData(); }

  FakeGame game;
  FakeStore store;
  FakeOnline online;
  // Declared after the fakes on purpose of lifetime: members are destroyed in reverse order, so
  // each service is released before the fake it refers to.
  zyn::ScopedService<zyn::ProfileServices> useGame{zyn::ProfileServicesSlot(), game};
  zyn::ScopedService<zyn::ProfileStore> useStore{zyn::ProfileStoreSlot(), store};
  zyn::ScopedService<zyn::ProfileOnlineClient> useOnline{zyn::ProfileOnlineClientSlot(), online};
};

}  // namespace profile_test
