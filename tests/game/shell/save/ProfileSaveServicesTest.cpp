#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/cinematic/CinematicHost.h"
#include "engine/file/Language.h"
#include "engine/padshock/PadShock.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/player/profile/ProfileServices.h"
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

namespace profile_save_services_test {

using namespace zyn;

class Users final : public UserManagerPC {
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
  ~ProfileSaveServicesTest() override {
    PlayerProfileManager::Destroy();
    ClearSaveRequests();
  }
  Users users;
  ScopedService<UserManagerPC> useUsers{UserManagerPCSlot(), users};
  ScopedService<ProfileServices> useProfile{ProfileServicesSlot(), GetGameProfileServices()};
  SaveServices& saves = GetGameSaveServices();
};

TEST_F(ProfileSaveServicesTest, TheProfileTravelsInTheBufferFromByte16) {
  users.active = 2;
  PlayerProfile& profile = PlayerProfileManager::GetCurrentProfile();
  EXPECT_EQ(profile.GetUserIndex(), 2) << "the user manager's current user";
  saves.AddProfilePlayTime(30);
  saves.AddProfilePlayTime(15);
  std::vector<uint8_t> buffer(kProfileBufferSize, 0xEE);
  saves.WriteProfileToBuffer(buffer.data(), kProfileBufferSize, false);
  uint32_t version = 0;
  memcpy(&version, buffer.data() + kProfileDataOffset + 3664, 4);
  EXPECT_EQ(version, LocalPlayerProfileData::kVersion);
  EXPECT_EQ(buffer[0], 0xEE) << "the bytes before the profile data are the save layer's";

  PlayerProfileManager::ClearProfiles();
  saves.TakeLoadedProfile(buffer.data(), kProfileBufferSize);
  ASSERT_EQ(PlayerProfileManager::CountLocalProfiles(), 1u);
  EXPECT_EQ(PlayerProfileManager::GetCurrentProfile().GetLocalData()->base.set0.values[kSpGenSeconds], 45);

  saves.ResetCurrentProfile();
  EXPECT_EQ(PlayerProfileManager::GetCurrentProfile().GetLocalData()->base.set0.values[kSpGenSeconds], 0);
  saves.TakeLoadedProfile(buffer.data(), 100);  // too short to hold a profile
  EXPECT_EQ(PlayerProfileManager::GetCurrentProfile().GetLocalData()->base.set0.values[kSpGenSeconds], 0);
}

TEST_F(ProfileSaveServicesTest, ProfileSettersRequestTheDeferredSave) {
  ClearSaveRequests();
  PlayerProfileManager::GetCurrentProfile().UnlockContent(3);
  EXPECT_TRUE(IsProfileSaveRequested());
  EXPECT_EQ(PlayerProfileManager::GetCurrentProfile().GetUserIndex(), 0) << "no user: a profile for user 0";
}

TEST_F(ProfileSaveServicesTest, AwardsAreTheProgressionDataAwardLevelsFoundByName) {
  packer::ProgressionSource source;
  source.levels[0] = {{1, {1, 0, 0}, "Ingenious"}, {2, {0, 0, 0}, "Lethal"}};
  source.levels[1] = {{2, {10, 0, 0}, "Shopaholic"}};
  const test::PackedProgressionRecord record(source);
  const ProgressionData before = ProgressionData::Current();
  ProgressionData::SetCurrent(record.View());
  PlayerProfile& profile = PlayerProfileManager::GetCurrentProfile();
  EXPECT_TRUE(profile.GiveAwardByName("lethal", 0));
  EXPECT_TRUE(profile.IsAwardEarned(1, 0));
  EXPECT_FALSE(profile.GiveAwardByName("Lethal", 0)) << "once";
  EXPECT_FALSE(profile.GiveAwardByName("Shopaholic", 0)) << "a name of the other list";
  EXPECT_FALSE(profile.IsAwardEarned(0, 0)) << "an unknown name is not the first award";
  EXPECT_FALSE(profile.GiveAward(2, 0)) << "past the list";
  ProgressionData::SetCurrent(before);
}

TEST_F(ProfileSaveServicesTest, TheWeaponChainsAreTheFirstFourUpgradeLists) {
  packer::ProgressionSource source;
  source.traits.resize(8);
  source.upgrades[0].traits = {1, 2, 3};  // kind 14
  source.upgrades[2].traits = {5, 6};     // kind 0
  source.upgrades[4].traits = {7};        // kind 3: no weapon chain
  const test::PackedProgressionRecord record(source);
  const ProgressionData before = ProgressionData::Current();
  ProgressionData::SetCurrent(record.View());
  ProfileServices& game = GetProfileServices();
  const uint16_t* ids = nullptr;
  ASSERT_EQ(game.GetWeaponChain(0, &ids), 3u);
  EXPECT_EQ(ids[2], 3);
  EXPECT_EQ(game.GetWeaponChain(1, &ids), 0u) << "kind 2 lists nothing";
  ASSERT_EQ(game.GetWeaponChain(2, &ids), 2u);
  EXPECT_EQ(ids[0], 5);
  EXPECT_EQ(game.GetWeaponChain(4, &ids), 0u);

  // The profile keeps the highest index reached in a chain and answers the chain's item there.
  PlayerProfile& profile = PlayerProfileManager::GetCurrentProfile();
  profile.RaiseWeaponChain(14, 2);
  EXPECT_EQ(profile.GetChainItem(1), 2);
  EXPECT_EQ(profile.GetChainItem(6), 5) << "chain of kind 0 not raised";
  ProgressionData::SetCurrent(before);
}

TEST_F(ProfileSaveServicesTest, AnEarnedAwardUnlocksItsItemAndSetsItsAchievementBit) {
  packer::ProgressionSource source;
  source.levels[0].resize(3);
  source.levels[0][0] = {.award = "Ingenious", .unlockItem = 3, .achievementId = 56};
  source.levels[0][1] = {.award = "Lethal", .nameText = 7, .descriptionText = 8};  // no item, no achievement
  source.levels[0][2] = {.award = "Lonely", .achievementId = 57};                // an id the table lacks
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
  ScopedService<ProfileStore> useStore(ProfileStoreSlot(), store);
  PlayerProfile& profile = PlayerProfileManager::GetCurrentProfile();
  EXPECT_TRUE(profile.GiveAward(0, 0));
  EXPECT_EQ(store.set, std::vector<std::string>{"NEW_ACHIEVEMENT_2_0"}) << "id 56 is the store's first";
  EXPECT_TRUE(profile.IsContentUnlocked(3));
  EXPECT_EQ(profile.CountAchievementBits(0), 1u) << "bit 5 of list 0's word";
  EXPECT_TRUE(profile.GiveAward(1, 0));
  EXPECT_TRUE(profile.GiveAward(2, 0));
  EXPECT_EQ(profile.CountAchievementBits(0), 1u) << "neither sets a bit";
  EXPECT_EQ(store.set.size(), 2u) << "id 57 is a store achievement even without a record";
  ProgressionData::SetCurrent(before);
}

TEST_F(ProfileSaveServicesTest, TheSubtitleOptionSetsTheGamesSubtitleLanguage) {
  GetProfileServices().SetSubtitleLanguage(3);
  EXPECT_EQ(GetSubtitleLanguageSetting(), 3);
  EXPECT_EQ(GetGameCinematicHost().SubtitleLanguageSetting(), 3) << "cinematics read it";
  PlayerProfile& profile = PlayerProfileManager::GetCurrentProfile();
  profile.SetSubtitles(false);
  EXPECT_EQ(GetSubtitleLanguageSetting(), kSubtitlesOff);
  profile.SetSubtitles(true);
  EXPECT_EQ(GetSubtitleLanguageSetting(), GetCurrentLanguage()) << "on: the current language";
  EXPECT_EQ(GetGameCinematicHost().CurrentLanguage(), GetCurrentLanguage());
  SetSubtitleLanguageSetting(kSubtitlesOff);
}

TEST_F(ProfileSaveServicesTest, TheVibrationOptionSwitchesThePadShocks) {
  PlayerProfile& profile = PlayerProfileManager::GetCurrentProfile();
  profile.SetVibration(false, false);
  EXPECT_FALSE(PadShock::IsEnabled());
  profile.SetVibration(true, false);
  EXPECT_TRUE(PadShock::IsEnabled());
}

}  // namespace profile_save_services_test
