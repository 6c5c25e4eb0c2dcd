// The menus' leaderboard reads over the game's leaderboards: a screen hears its read's rows
// with the row's score as the level and the column block shifted by one value, the total and
// the success; a refused read is refused at once, and a cancelled one is never heard.

#include "game/shell/loop/GameUiLeaderboards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/LeaderboardWorld.h"

namespace zyn {
namespace {

constexpr uint64_t kUser = 77;
constexpr char kWins[] = "STATS_VIEW_SCORE_WINS_RANKED";
constexpr int32_t kWinsView = 4;

struct Screen final : LeaderboardReadListener {
  void OnLeaderboardRead(bool ok, const LeaderboardEntry* entries, uint32_t count, uint32_t all) override {
    ++calls;
    succeeded = ok;
    total = all;
    rows.assign(entries, entries + count);
  }
  int calls = 0;
  bool succeeded = false;
  uint32_t total = 0;
  std::vector<LeaderboardEntry> rows;
};

TEST(GameUiLeaderboardsTest, AScreenHearsItsRowsWithTheScoreAsTheLevelAndTheColumnsShifted) {
  ::test::LeaderboardWorld world(kUser);
  world.boards.PutRow(kWins, 5, 40, {3, 2, 1});
  world.boards.PutRow(kWins, kUser, 12, {9, 8, 7});
  UiLeaderboardReads reads;
  Screen screen;
  ASSERT_TRUE(reads.Request(kWinsView, UiOnlineServices::kReadGlobal, 1, 10, &screen));
  world.RunTasks();
  ASSERT_EQ(screen.calls, 1);
  EXPECT_TRUE(screen.succeeded);
  EXPECT_EQ(screen.total, 2u);
  ASSERT_EQ(screen.rows.size(), 2u);
  const LeaderboardEntry& mine = screen.rows[1];
  EXPECT_STREQ(mine.name, "Player");
  EXPECT_EQ(mine.userId, kUser);
  EXPECT_EQ(mine.rank, 2);
  EXPECT_EQ(mine.level, 12);
  EXPECT_EQ(mine.columnMask, 0x71u);  // the wins board's columns 0, 4, 5 and 6
  EXPECT_EQ(mine.hiddenValue, 9);
  EXPECT_EQ(mine.values[3], 12);  // column 4, the score
  EXPECT_EQ(mine.values[4], 8);
  EXPECT_EQ(mine.values[5], 7);
}

TEST(GameUiLeaderboardsTest, ACancelledReadIsNotHeardAndAReadWithoutTaskListsIsRefused) {
  ::test::LeaderboardWorld world(kUser);
  UiLeaderboardReads reads;
  Screen screen;
  ASSERT_TRUE(reads.Request(kWinsView, UiOnlineServices::kReadFriends, 1, 101, &screen));
  reads.Cancel(&screen);
  world.RunTasks();
  EXPECT_EQ(screen.calls, 0);
  NetManagerBase::SetInstance(nullptr);
  EXPECT_FALSE(reads.Request(kWinsView, UiOnlineServices::kReadGlobal, 1, 10, &screen));
  EXPECT_FALSE(reads.Request(kWinsView, UiOnlineServices::kReadGlobal, 1, 10, nullptr));
}

TEST(GameUiLeaderboardsTest, AReadOfABoardTheStoreCannotReadFails) {
  ::test::LeaderboardWorld world(kUser);
  world.boards.PutRow(kWins, kUser, 1, {});
  world.boards.FailNextCalls(1);
  UiLeaderboardReads reads;
  Screen screen;
  ASSERT_TRUE(reads.Request(kWinsView, UiOnlineServices::kReadAroundUser, 1, 20, &screen));
  world.RunTasks();
  ASSERT_EQ(screen.calls, 1);
  EXPECT_FALSE(screen.succeeded);
  EXPECT_TRUE(screen.rows.empty());
}

}  // namespace
}  // namespace zyn
