#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/cinematic/CinematicHost.h"
#include "engine/file/Language.h"
#include "engine/padshock/PadShock.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/player/profile/ProfileServices.h"
#include "game/player/progression/MultiplayerItemData.h"
#include "game/player/progression/ProgressionData.h"
#include "game/shell/data/SubtitleLanguage.h"
#include "game/shell/loop/GameCinematicHost.h"
#include "game/shell/loop/GameProfileServices.h"
#include "game/shell/loop/GameSaveServices.h"
#include "game/shell/save/SaveRequests.h"
#include "game/shell/save/SaveServices.h"
#include "game/shell/save/SaveSystem.h"
#include "online/UserManagerPC.h"
#include "tests/game/player/PackedProgressionRecord.h"
#include "tools/packer/objects/ObjectSources.h"

namespace profile_save_services_test {

using namespace zyn;

// Starts with no active user. A test that wants another user sets active before it first asks for
// the current profile, because the profile is made for the user found then.
class Users final : public UserManager {
 public:
  void Update() override {}
  bool IsSignedInAndConnected() const override { return false; }
  uint8_t ActiveUser() const override { return active; }
  uint8_t active = kNoActiveUser;
};

// The store's achievements as the awards set them.
class RecordingStore final : public ProfileStore {
 public:
  bool IsRunning() override { return true; }
  uint64_t GetUserId() override { return 1; }
  // Reports success and keeps the names in call order, repeats included, so a test can check both
  // which achievements were set and how many calls were made.
  bool SetAchievement(const char* name) override {
    set.emplace_back(name);
    return true;
  }
  bool StoreStats() override { return true; }
  bool GetAchievement(const char*, bool*) override { return false; }
  void ShowUserPage(uint64_t) override {}
  std::vector<std::string> set;
};

class ProfileSaveServicesTest : public testing::Test {
 protected:
  // The profiles are destroyed here, before the members, so the profile and user services are
  // still installed while they go. Setters leave save requests behind, which would otherwise reach
  // the next test.
  ~ProfileSaveServicesTest() override {
    PlayerProfileManager::Destroy();
    ClearSaveRequests();
  }
  Users users;
  // users is declared first, so it is constructed before this scope installs it and destroyed only
  // after the scope has ended.
  ScopedService<UserManager> useUsers{UserManagerSlot(), users};
  ScopedService<ProfileServices> useProfile{ProfileServicesSlot(), GetGameProfileServices()};
  SaveServices& saves = GetGameSaveServices();
};

TEST_F(ProfileSaveServicesTest, TheProfileTravelsInTheBufferFromByte16) {
  users.active = 2;
  PlayerProfile& profile = PlayerProfileManager::GetCurrentProfile();
  EXPECT_EQ(profile.GetUserIndex(), 2) << "the user manager's current user";
  saves.AddProfilePlayTime(30);
  saves.AddProfilePlayTime(15);
  // The 0xEE fill makes untouched bytes visible: byte 0 must still hold it after the write.
  std::vector<uint8_t> buffer(kProfileBufferSize, 0xEE);
  saves.WriteProfileToBuffer(buffer.data(), kProfileBufferSize, false);
  uint32_t version = 0;
  // The version field lies 3664 bytes into the profile data, so this pins the stored layout.
  // Moving a field in front of it breaks the check.
  memcpy(&version, buffer.data() + kProfileDataOffset + 3664, 4);
  EXPECT_EQ(version, LocalPlayerProfileData::kVersion);
  EXPECT_EQ(buffer[0], 0xEE) << "the bytes before the profile data are the save layer's";

  // With the old profile gone, the 45 seconds below (30 + 15) can only come from the buffer.
  PlayerProfileManager::ClearProfiles();
  saves.TakeLoadedProfile(buffer.data(), kProfileBufferSize);
  ASSERT_EQ(PlayerProfileManager::CountLocalProfiles(), 1u);
  EXPECT_EQ(PlayerProfileManager::GetCurrentProfile().GetLocalData()->base.set0.values[kSpGenSeconds], 45);

  saves.ResetCurrentProfile();
  EXPECT_EQ(PlayerProfileManager::GetCurrentProfile().GetLocalData()->base.set0.values[kSpGenSeconds], 0);
  // The buffer still holds the 45 seconds, so a counter that stays at 0 shows that a short length
  // is refused as a whole.
  saves.TakeLoadedProfile(buffer.data(), 100);  // too short to hold a profile
  EXPECT_EQ(PlayerProfileManager::GetCurrentProfile().GetLocalData()->base.set0.values[kSpGenSeconds], 0);
}

TEST_F(ProfileSaveServicesTest, ProfileSettersRequestTheDeferredSave) {
  // Drops any earlier request, so the flag checked below was raised by the next line.
  ClearSaveRequests();
  PlayerProfileManager::GetCurrentProfile().UnlockContent(3);
  EXPECT_TRUE(IsProfileSaveRequested());
  EXPECT_EQ(PlayerProfileManager::GetCurrentProfile().GetUserIndex(), 0) << "no user: a profile for user 0";
}

TEST_F(ProfileSaveServicesTest, AwardsAreTheProgressionDataAwardLevelsFoundByName) {
  packer::ProgressionSource source;
  // List 0 has two awards and list 1 has one. "lethal" is therefore index 1 of list 0, and the
  // lookup ignores case.
  source.levels[0] = {{1, {1, 0, 0}, "Ingenious"}, {2, {0, 0, 0}, "Lethal"}};
  source.levels[1] = {{2, {10, 0, 0}, "Shopaholic"}};
  const test::PackedProgressionRecord record(source);
  // The progression data is global and not part of the fixture, so the former value is kept here
  // and put back in the last line.
  const ProgressionData before = ProgressionData::Current();
  ProgressionData::SetCurrent(record.View());
  PlayerProfile& profile = PlayerProfileManager::GetCurrentProfile();
  EXPECT_TRUE(profile.GiveAwardByName("lethal", 0));
  EXPECT_TRUE(profile.IsAwardEarned(1, 0));
  EXPECT_FALSE(profile.GiveAwardByName("Lethal", 0)) << "once";
  EXPECT_FALSE(profile.GiveAwardByName("Shopaholic", 0)) << "a name of the other list";
  EXPECT_FALSE(profile.IsAwardEarned(0, 0)) << "an unknown name is not the first award";
  // List 0 holds indices 0 and 1, so 2 is the first index that must be refused.
  EXPECT_FALSE(profile.GiveAward(2, 0)) << "past the list";
  ProgressionData::SetCurrent(before);
}

TEST_F(ProfileSaveServicesTest, TheWeaponChainsAreTheFirstFourUpgradeLists) {
  packer::ProgressionSource source;
  // Eight traits give valid indices 0 to 7, which covers the highest one used in the lists below.
  source.traits.resize(8);
  source.upgrades[0].traits = {1, 2, 3};  // kind 14
  source.upgrades[2].traits = {5, 6};     // kind 0
  source.upgrades[4].traits = {7};        // kind 3: no weapon chain
  const test::PackedProgressionRecord record(source);
  const ProgressionData before = ProgressionData::Current();
  ProgressionData::SetCurrent(record.View());
  ProfileServices& game = GetProfileServices();
  const uint16_t* ids = nullptr;
  // The chain number is the index of the upgrade list, not its kind: chain 0 is the list {1, 2,
  // 3}, so ids[2] is 3.
  ASSERT_EQ(game.GetWeaponChain(0, &ids), 3u);
  EXPECT_EQ(ids[2], 3);
  EXPECT_EQ(game.GetWeaponChain(1, &ids), 0u) << "kind 2 lists nothing";
  ASSERT_EQ(game.GetWeaponChain(2, &ids), 2u);
  EXPECT_EQ(ids[0], 5);
  // List 4 does hold a trait, so the zero comes from the limit of four chains and not from an
  // empty list.
  EXPECT_EQ(game.GetWeaponChain(4, &ids), 0u);

  // The profile keeps the highest index reached in a chain and answers the chain's item there.
  PlayerProfile& profile = PlayerProfileManager::GetCurrentProfile();
  profile.RaiseWeaponChain(14, 2);
  // The argument is an item that picks its chain. Item 1 belongs to {1, 2, 3}, which was raised,
  // and gives 2. Item 6 belongs to {5, 6}, which was not, and gives that chain's first item, 5.
  EXPECT_EQ(profile.GetChainItem(1), 2);
  EXPECT_EQ(profile.GetChainItem(6), 5) << "chain of kind 0 not raised";
  ProgressionData::SetCurrent(before);
}

TEST_F(ProfileSaveServicesTest, AnEarnedAwardUnlocksItsItemAndSetsItsAchievementBit) {
  packer::ProgressionSource source;
  source.levels[0].resize(3);
  // Fields left out of these initialisers take the source's defaults. The checks on award 1 below
  // show what they become once packed: 0xFFFF for no item and kNoAchievement for no achievement.
  source.levels[0][0] = {.award = "Ingenious", .unlockItem = 3, .achievementId = 56};
  source.levels[0][1] = {.award = "Lethal", .nameText = 7, .descriptionText = 8};  // no item, no achievement
  source.levels[0][2] = {.award = "Lonely", .achievementId = 57};                // an id the table lacks
  // Each record is an id, a bit index and a text. Id 56 maps to bit 5, and id 57 is left out on
  // purpose so that award 2 refers to a record that does not exist.
  source.achievements = {{56, 5, "Sharp_Mind"}, {90, 70, ""}};
  const test::PackedProgressionRecord record(source);
  const ProgressionData before = ProgressionData::Current();
  ProgressionData::SetCurrent(record.View());
  ProfileServices& game = GetProfileServices();
  AwardRecord award;
  ASSERT_TRUE(game.GetAward(0, 1, &award));
  EXPECT_EQ(award.nameText, 7);
  EXPECT_EQ(award.descriptionText, 8);
  EXPECT_EQ(award.unlockItem, 0xFFFF);
  EXPECT_EQ(award.achievementId, ProgressionData::kNoAchievement);
  EXPECT_FALSE(game.GetAward(0, 3, &award)) << "past the list";
  EXPECT_FALSE(game.GetAward(1, 0, &award)) << "list 1 is empty";
  AchievementRecord achievement;
  ASSERT_TRUE(game.FindAchievement(56, &achievement));
  EXPECT_EQ(achievement.bitIndex, 5u);
  EXPECT_STREQ(achievement.text, "Sharp_Mind");
  ASSERT_TRUE(game.FindAchievement(90, &achievement));
  EXPECT_EQ(achievement.text, nullptr) << "no text";
  EXPECT_FALSE(game.FindAchievement(57, &achievement));

  RecordingStore store;
  // The store is installed after the plain lookups, so what it records comes from the GiveAward
  // calls below.
  ScopedService<ProfileStore> useStore(ProfileStoreSlot(), store);
  PlayerProfile& profile = PlayerProfileManager::GetCurrentProfile();
  // One award has three effects, checked in turn: the store achievement is set, content 3 is
  // unlocked and bit 5 is set in the profile.
  EXPECT_TRUE(profile.GiveAward(0, 0));
  EXPECT_EQ(store.set, std::vector<std::string>{"NEW_ACHIEVEMENT_2_0"}) << "id 56 is the store's first";
  EXPECT_TRUE(profile.IsContentUnlocked(3));
  EXPECT_EQ(profile.CountAchievementBits(0), 1u) << "bit 5 of list 0's word";
  EXPECT_TRUE(profile.GiveAward(1, 0));
  EXPECT_TRUE(profile.GiveAward(2, 0));
  EXPECT_EQ(profile.CountAchievementBits(0), 1u) << "neither sets a bit";
  // Award 0 added the first name and award 2 the second, while award 1 added none. The store call
  // depends on the id alone; the profile bit needs the achievement record as well.
  EXPECT_EQ(store.set.size(), 2u) << "id 57 is a store achievement even without a record";
  ProgressionData::SetCurrent(before);
}

TEST_F(ProfileSaveServicesTest, TheSubtitleOptionSetsTheGamesSubtitleLanguage) {
  GetProfileServices().SetSubtitleLanguage(3);
  EXPECT_EQ(GetSubtitleLanguageSetting(), 3);
  EXPECT_EQ(GetGameCinematicHost().SubtitleLanguageSetting(), 3) << "cinematics read it";
  PlayerProfile& profile = PlayerProfileManager::GetCurrentProfile();
  // The profile's option is only on or off. Switching it off replaces the language 3 set above,
  // and switching it on picks the current language instead of bringing 3 back.
  profile.SetSubtitles(false);
  EXPECT_EQ(GetSubtitleLanguageSetting(), kSubtitlesOff);
  profile.SetSubtitles(true);
  EXPECT_EQ(GetSubtitleLanguageSetting(), GetCurrentLanguage()) << "on: the current language";
  EXPECT_EQ(GetGameCinematicHost().CurrentLanguage(), GetCurrentLanguage());
  // The setting is global and the fixture does not reset it, so the test leaves it off for the
  // tests that follow.
  SetSubtitleLanguageSetting(kSubtitlesOff);
}

TEST_F(ProfileSaveServicesTest, TheVibrationOptionSwitchesThePadShocks) {
  PlayerProfile& profile = PlayerProfileManager::GetCurrentProfile();
  // Vibration goes off first, so the second half shows a real change. The test ends with pad
  // shocks enabled.
  profile.SetVibration(false, false);
  EXPECT_FALSE(PadShock::IsEnabled());
  profile.SetVibration(true, false);
  EXPECT_TRUE(PadShock::IsEnabled());
}

// A multiplayer item record in its source form: the defaults, five slot requirements, a rifle
// (kind 0) with two upgrades, a priced pistol (kind 1) and a category of characters.
constexpr const char* kMultiplayerItems =
    "id 63\nrecord mp-items\n"
    "default-loadout 0 0 1 10 20 none none\ndefault-loadout 0 1 1 10 20 none none\n"
    "default-loadout 0 2 1 10 20 none none\ndefault-loadout 0 3 1 10 20 30 40\n"
    "default-loadout 0 4 1 10 20 none none\ndefault-loadout 1 0 1 10 20 none none\n"
    "default-loadout 1 1 1 10 20 none none\ndefault-loadout 1 2 1 10 20 none none\n"
    "default-loadout 1 3 3 11 21 31 41\ndefault-loadout 1 4 1 10 20 none none\n"
    "slot-requirement 0 none\nslot-requirement 1 level:4\nslot-requirement 2 level-or-prestige:8\n"
    "slot-requirement 3 prestige:2\n"
    "category 4\nmp-item 1 0 none free none\nupgrades 50 51\nmp-item 11 1 none 1200 7\nmp-item 50 5 none free none\n"
    "mp-item 51 5 level:4 600 8\n"
    "category 5\nmp-item 100 2 none free none\n";

// Makes the item data above current for as long as the object lives. record is declared before the
// saved former data, so it is packed first, and the destructor body puts the former data back
// before the packed bytes are released.
class MultiplayerItems {
 public:
  MultiplayerItems() : record(Parsed()), before(MultiplayerItemData::Current()) {
    MultiplayerItemData::SetCurrent(MultiplayerItemData(record.Bytes(), record.Size()));
  }
  ~MultiplayerItems() { MultiplayerItemData::SetCurrent(before); }

 private:
  static packer::ObjectContents Parsed() {
    packer::ObjectContents object;
    std::string error;
    // EXPECT is used because an ASSERT returns without a value and so compiles only in functions
    // returning void. The parser's message is printed when the source is refused.
    EXPECT_TRUE(packer::ParseObjectSource(kMultiplayerItems, "globalmultiplayerloadout.object.txt", &object, &error)) << error;
    return object;
  }
  test::PackedRecord record;
  MultiplayerItemData before;
};

TEST_F(ProfileSaveServicesTest, TheMultiplayerItemDataFillsTheLoadoutsAndAnswersSlotsStoreAndMenus) {
  PlayerProfile& profile = PlayerProfileManager::GetCurrentProfile();
  // This must come before items is constructed, because it checks the answer given while there is
  // no item data.
  EXPECT_TRUE(profile.MeetsSlotRequirement(1)) << "no item data: every slot is open";
  const MultiplayerItems items;
  ASSERT_TRUE(MultiplayerItemData::Current().IsValid());

  // A new block takes the default loadouts once.
  const LoadoutBlock* block = profile.GetLoadoutData();
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->defaultsApplied, 1);
  // The arrays run side by side with five loadouts each, so side 1, loadout 3 is at 1 * 5 + 3 = 8.
  // Its source line lists 3, 11, 21, 31 and 41, which gives the values checked here.
  EXPECT_EQ(block->primary[8], 3) << "side 1, loadout 3";
  EXPECT_EQ(block->secondary[8], 11);
  EXPECT_EQ(block->thrown[8], 21);
  EXPECT_EQ(block->boosters[8], 31);
  // Index 3 is side 0, loadout 3, whose line ends in 30 40. The last number is the relic.
  EXPECT_EQ(block->relics[3], 40);
  EXPECT_EQ(block->boosters[0], -1) << "none";

  // Slot requirements at level 0 (no level table), then with prestige.
  EXPECT_TRUE(profile.MeetsSlotRequirement(0));
  // Slot 1 asks for level 4 and slot 2 for level 8 or a prestige. At level 0 without prestige both
  // stay closed.
  EXPECT_FALSE(profile.MeetsSlotRequirement(1));
  EXPECT_FALSE(profile.MeetsSlotRequirement(2));
  EXPECT_TRUE(profile.MeetsSlotRequirement(4)) << "past the table";
  profile.SetMpPrestige(1);
  EXPECT_FALSE(profile.MeetsSlotRequirement(1)) << "a level requirement without the prestige byte";
  EXPECT_TRUE(profile.MeetsSlotRequirement(2)) << "any prestige meets it";
  // Slot 3 asks for prestige 2, so a prestige of 1 is not enough and the next step opens it.
  EXPECT_FALSE(profile.MeetsSlotRequirement(3));
  profile.SetMpPrestige(2);
  EXPECT_TRUE(profile.MeetsSlotRequirement(3));

  // The store is every category's items in order; the two priced ones bought with salvage.
  ProfileServices& game = GetProfileServices();
  // Category 4 holds items 1, 11, 50 and 51, and category 5 holds item 100. The store indices are
  // thus 0 to 4, with the pistol (11) at 1 and the priced upgrade (51) at 3.
  ASSERT_EQ(game.GetStoreItemCount(), 5u);
  StoreItem pistol;
  ASSERT_TRUE(game.GetStoreItem(1, &pistol));
  EXPECT_EQ(pistol.priced, 1);
  EXPECT_EQ(pistol.price, 1200);
  EXPECT_EQ(pistol.contentIndex, 7);
  EXPECT_FALSE(game.GetStoreItem(5, &pistol));
  EXPECT_FALSE(profile.AllStoreItemsOwned());
  // 2000 pays for both priced items: 2000 - 1200 leaves 800 for the pistol check, and the upgrade
  // then costs 600.
  profile.SetMpSalvage(2000);
  EXPECT_TRUE(profile.BuyItem(pistol));
  EXPECT_EQ(profile.GetMpSalvage(), 800);
  EXPECT_TRUE(profile.IsItemOwned(pistol));
  StoreItem barrel;
  ASSERT_TRUE(game.GetStoreItem(3, &barrel));
  EXPECT_FALSE(profile.AllStoreItemsOwned());
  EXPECT_TRUE(profile.BuyItem(barrel));
  // Only the two priced items were bought, so the free ones count as owned without a purchase.
  EXPECT_TRUE(profile.AllStoreItemsOwned());

  // The menus: a category's items of a kind, a firearm's upgrades with their requirements.
  LoadoutMenuItem menu[4];
  ASSERT_EQ(game.GetMenuItems(4, 0, menu, 4), 1u);
  EXPECT_EQ(menu[0].id, 1);
  // Item 1 has the line "upgrades 50 51", so it offers two attachments in that order, and 51
  // brings its own level requirement. Item 11 has no such line and offers none.
  ASSERT_EQ(game.GetMenuItemAttachments(4, 1, menu, 4), 2u);
  EXPECT_EQ(menu[1].id, 51);
  EXPECT_EQ(menu[1].requirement.kind, ItemRequirement::kLevel);
  EXPECT_EQ(menu[1].requirement.value, 4);
  EXPECT_EQ(game.GetMenuItemAttachments(4, 11, menu, 4), 0u);
  EXPECT_EQ(game.GetMenuItems(6, 0, menu, 4), 0u) << "no such category";
  // The last argument is the room in the output array. Here it is exactly the number of matches.
  EXPECT_EQ(game.GetMenuItems(5, 2, menu, 1), 1u);
  // The rifle's open upgrade is new, so the rifle shows as new again; once both are seen and
  // the other upgrade's level is not reached, nothing in the category is new.
  EXPECT_TRUE(profile.HasNewItems(4, true));
  // Item 51 is deliberately not marked. It needs level 4 and the player is at level 0, so it must
  // not count as new.
  for (uint16_t id : {1, 11, 50}) profile.MarkItemSeen(id, 4);
  EXPECT_FALSE(profile.HasNewItems(4, true));
  EXPECT_TRUE(profile.HasNewItems(5, false)) << "the character not seen";
}

}  // namespace profile_save_services_test
