#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/store/StoreClient.h"
#include "tests/support/TempFolder.h"

namespace store_achievements_test {

using platform::StoreClient;

// The local store on a folder of its own, with a user id from the setting.
class StoreAchievementsTest : public testing::Test {
 protected:
  StoreAchievementsTest() {
    setenv("VALLORN_STORE_FOLDER", temp.Path().c_str(), 1);
    setenv("VALLORN_STORE_USER_ID", "76561190000000042", 1);
    StoreClient::Init();
  }
  ~StoreAchievementsTest() override {
    StoreClient::Shutdown();
    unsetenv("VALLORN_STORE_FOLDER");
    unsetenv("VALLORN_STORE_USER_ID");
  }
  ::test::TempFolder temp;
};

TEST_F(StoreAchievementsTest, TheUserIdComesFromTheSettingAndIsStable) {
  EXPECT_EQ(StoreClient::GetUserId(), 76561190000000042u);
  EXPECT_EQ(StoreClient::GetUserId(), 76561190000000042u);
  setenv("VALLORN_STORE_USER_ID", "not a number", 1);
  EXPECT_EQ(StoreClient::GetUserId(), 1u) << "a broken setting gives the default user";
  StoreClient::Shutdown();
  EXPECT_EQ(StoreClient::GetUserId(), 0u) << "no store, no user";
}

TEST_F(StoreAchievementsTest, AchievementsAreKeptInTheStoreFolderAcrossRuns) {
  bool achieved = true;
  ASSERT_TRUE(StoreClient::GetAchievement("NEW_ACHIEVEMENT_2_30", &achieved));
  EXPECT_FALSE(achieved);
  EXPECT_TRUE(StoreClient::SetAchievement("NEW_ACHIEVEMENT_2_30"));
  EXPECT_FALSE(StoreClient::SetAchievement("two\nlines")) << "a name cannot break the file";
  EXPECT_FALSE(StoreClient::SetAchievement(""));
  ASSERT_TRUE(StoreClient::StoreStats());
  std::ifstream file(temp.Path() + "/achievements-76561190000000042.txt");
  std::string line;
  ASSERT_TRUE(std::getline(file, line));
  EXPECT_EQ(line, "NEW_ACHIEVEMENT_2_30");

  StoreClient::Shutdown();  // a later run reads what was stored
  StoreClient::Init();
  ASSERT_TRUE(StoreClient::GetAchievement("NEW_ACHIEVEMENT_2_30", &achieved));
  EXPECT_TRUE(achieved);
  StoreClient::Shutdown();
  EXPECT_FALSE(StoreClient::GetAchievement("NEW_ACHIEVEMENT_2_30", &achieved)) << "no store: no answer";
}

TEST_F(StoreAchievementsTest, TheOverlayRequestIsKept) {
  StoreClient::ActivateOverlayToUser("steamid", 99);
  EXPECT_STREQ(StoreClient::GetLastOverlayDialog(), "steamid");
  EXPECT_EQ(StoreClient::GetLastOverlayUser(), 99u);
}

}  // namespace store_achievements_test
