/*
 * Checks the local store's user id, achievements, integer statistics and overlay requests through
 * StoreClient's static calls. All tests share that one global store, so the fixture starts it on a
 * fresh folder and shuts it down afterwards. Persistence is tested by storing, shutting down and
 * starting again on the same folder, which stands for a second run of the program. Text files
 * named after the user id hold the data between runs.
 */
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
  // The folder and user id are in the environment before Init, so the store starts on the test's
  // folder. The member temp already exists when this body runs, although it is declared further
  // down.
  StoreAchievementsTest() {
    setenv("VALLORN_STORE_FOLDER", temp.Path().c_str(), 1);
    setenv("VALLORN_STORE_USER_ID", "76561190000000042", 1);
    StoreClient::Init();
  }
  // Runs while temp still exists, since members are destroyed after this body. Tests that end with
  // the store shut down reach a second Shutdown here.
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
  // Changed without a restart: the id follows the current setting instead of being fixed at Init.
  setenv("VALLORN_STORE_USER_ID", "not a number", 1);
  EXPECT_EQ(StoreClient::GetUserId(), 1u) << "a broken setting gives the default user";
  StoreClient::Shutdown();
  EXPECT_EQ(StoreClient::GetUserId(), 0u) << "no store, no user";
}

TEST_F(StoreAchievementsTest, AchievementsAreKeptInTheStoreFolderAcrossRuns) {
  // Starts as true so that the false below proves the call wrote its output.
  bool achieved = true;
  ASSERT_TRUE(StoreClient::GetAchievement("NEW_ACHIEVEMENT_2_30", &achieved));
  EXPECT_FALSE(achieved);
  EXPECT_TRUE(StoreClient::SetAchievement("NEW_ACHIEVEMENT_2_30"));
  // The file holds one name per line, so a line break inside a name would read back as two
  // achievements.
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

TEST_F(StoreAchievementsTest, IntegerStatisticsAreKeptInTheStoreFolderAcrossRuns) {
  // Starts at -1 so that the 0 below must come from GetStat: an unset statistic succeeds with 0
  // and is not an error.
  int32_t score = -1;
  ASSERT_TRUE(StoreClient::GetStat("stat_score", &score));
  EXPECT_EQ(score, 0) << "never set";
  EXPECT_TRUE(StoreClient::SetStat("stat_score", 12));
  EXPECT_TRUE(StoreClient::SetStat("stat_low", -7));
  // In the file a space parts the name from its value, so a name containing one would be
  // ambiguous.
  EXPECT_FALSE(StoreClient::SetStat("two words", 1)) << "a name cannot break the file";
  EXPECT_FALSE(StoreClient::SetStat("", 1));
  ASSERT_TRUE(StoreClient::StoreStats());
  {
    // Appended after StoreStats so the good lines stay in front. The three lines have a value that
    // is no number, a value above the int32_t maximum of 2147483647, and no value at all.
    std::ofstream broken(temp.Path() + "/stats-76561190000000042.txt", std::ios::app);
    broken << "stat_broken twelve\nstat_huge 99999999999\nno_value\n";
  }
  StoreClient::Shutdown();  // a later run reads what was stored, and skips what is broken
  StoreClient::Init();
  ASSERT_TRUE(StoreClient::GetStat("stat_score", &score));
  EXPECT_EQ(score, 12);
  ASSERT_TRUE(StoreClient::GetStat("stat_low", &score));
  EXPECT_EQ(score, -7);
  // A skipped line leaves the statistic unset, so the call still succeeds and gives 0, not a
  // clamped or truncated number.
  ASSERT_TRUE(StoreClient::GetStat("stat_huge", &score));
  EXPECT_EQ(score, 0);
  StoreClient::Shutdown();
  EXPECT_FALSE(StoreClient::GetStat("stat_score", &score)) << "no store: no answer";
  EXPECT_FALSE(StoreClient::SetStat("stat_score", 1));
}

TEST_F(StoreAchievementsTest, TheOverlayRequestIsKept) {
  StoreClient::ActivateOverlayToUser("steamid", 99);
  EXPECT_STREQ(StoreClient::GetLastOverlayDialog(), "steamid");
  EXPECT_EQ(StoreClient::GetLastOverlayUser(), 99u);
  // Both overlay calls record into the same pair, so the lobby id replaces the user id 99 kept
  // before.
  StoreClient::ActivateOverlayInviteDialog(0x0186000000000007ull);
  EXPECT_STREQ(StoreClient::GetLastOverlayDialog(), "LobbyInvite");
  EXPECT_EQ(StoreClient::GetLastOverlayUser(), 0x0186000000000007ull) << "the lobby the friends are asked to";
}

}  // namespace store_achievements_test
