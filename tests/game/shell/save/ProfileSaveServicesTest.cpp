#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/player/profile/PlayerProfileManager.h"
#include "game/player/progression/ProgressionData.h"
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

}  // namespace profile_save_services_test
