// The game's leaderboards over the local store's boards, run as network tasks by a task list:
// reads of the friends, around the user and of a global range with their columns and persona
// names, writes of a match's four records with their scores and details, the failures of the
// store and of a missing view, and the refusal of a read while the online layer is not online.

#include "online/Leaderboards.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/net/session/NetManagerBase.h"
#include "online/LeaderboardViews.h"
#include "online/LeaderboardsJobPC.h"
#include "online/OLAPI.h"
#include "online/OLScriptRanking.h"
#include "platform/store/LocalLeaderboards.h"
#include "platform/store/StoreClient.h"
#include "platform/store/StoreFriends.h"
#include "tests/support/LeaderboardWorld.h"

namespace zyn {
namespace {

using Leaderboards::LeaderboardEntry;
using Leaderboards::LeaderboardsJob;
using Leaderboards::LeaderboardsReadJob;
using Leaderboards::LeaderboardsWriteJob;
using platform::LocalLeaderboards;
using platform::StoreLeaderboards;

constexpr uint64_t kUser = 500;
constexpr char kKills[] = "STATS_VIEW_SCORE_KILLS_RANKED";

/// Counts the store calls a job makes.
class CountingBoards final : public StoreLeaderboards {
 public:
  explicit CountingBoards(LocalLeaderboards& boards) : boards_(boards) {}
  uint64_t FindLeaderboard(const char* name) override { return Count(boards_.FindLeaderboard(name)); }
  uint64_t FindOrCreateLeaderboard(const char* name, int32_t sort, int32_t display) override {
    return Count(boards_.FindOrCreateLeaderboard(name, sort, display));
  }
  uint64_t DownloadLeaderboardEntries(uint64_t board, int32_t request, int32_t first, int32_t last) override {
    downloads.push_back({request, first, last});
    return Count(boards_.DownloadLeaderboardEntries(board, request, first, last));
  }
  bool GetDownloadedLeaderboardEntry(uint64_t entries, int32_t index, Entry* entry, int32_t* details,
                                     int32_t maxDetails) override {
    if (index == refusedRow) return false;
    return boards_.GetDownloadedLeaderboardEntry(entries, index, entry, details, maxDetails);
  }
  int32_t GetLeaderboardEntryCount(uint64_t board) override { return boards_.GetLeaderboardEntryCount(board); }
  uint64_t UploadLeaderboardScore(uint64_t board, int32_t method, int32_t score, const int32_t* details,
                                  int32_t count) override {
    uploads.push_back({method, score, std::vector<int32_t>(details, details + count)});
    return Count(boards_.UploadLeaderboardScore(board, method, score, details, count));
  }
  void SetCallListener(uint64_t call, CallListener* listener) override { boards_.SetCallListener(call, listener); }
  void RunCallbacks() override { boards_.RunCallbacks(); }

  struct Download {
    int32_t request, first, last;
    bool operator==(const Download&) const = default;
  };
  struct Upload {
    int32_t method, score;
    std::vector<int32_t> details;
  };
  uint32_t calls = 0;
  int32_t refusedRow = -1;
  std::vector<Download> downloads;
  std::vector<Upload> uploads;

 private:
  uint64_t Count(uint64_t call) {
    ++calls;
    return call;
  }
  LocalLeaderboards& boards_;
};

struct HeardRead {
  void On(LeaderboardsReadJob* job) {
    ++calls;
    succeeded = job->Succeeded();
    total = job->total;
    entries.clear();
    for (const LeaderboardEntry& entry : job->entries) entries.push_back(entry);
  }
  int calls = 0;
  bool succeeded = false;
  int32_t total = -1;
  std::vector<LeaderboardEntry> entries;
  Callback1P<HeardRead, void, LeaderboardsReadJob*> callback{this, &HeardRead::On};
};

struct HeardWrite {
  void On(LeaderboardsWriteJob* job) {
    ++calls;
    succeeded = job->Succeeded();
  }
  int calls = 0;
  bool succeeded = false;
  Callback1P<HeardWrite, void, LeaderboardsWriteJob*> callback{this, &HeardWrite::On};
};

class LeaderboardsTest : public ::testing::Test {
 protected:
  LeaderboardsTest() {
    // Twenty rows of kills: user n scores 210 - 10n with details 10n, 100n, 1000n; the store's
    // user ranks 8th.
    for (uint64_t n = 1; n <= 20; ++n) {
      const int32_t k = static_cast<int32_t>(n);
      boards_.PutRow(kKills, n == 8 ? kUser : n, 210 - 10 * k, {10 * k, 100 * k, 1000 * k});
    }
  }
  ~LeaderboardsTest() override { platform::StoreFriends::SetFriends(nullptr, 0); }
  void RunTasks() { world_.RunTasks(); }
  int32_t Read(int32_t view, int32_t kind, int32_t start, uint8_t count) {
    const int32_t id = Leaderboards::ReadLeaderboard(view, kind, &read_.callback, start, count,
                                                     LeaderboardsReadJob::kActiveUser);
    RunTasks();
    return id;
  }

  ::test::LeaderboardWorld world_{kUser};
  LocalLeaderboards& boards_ = world_.boards;
  ::test::ListsManager& manager_ = world_.manager;
  CountingBoards counting_{boards_};
  platform::ScopedStoreLeaderboards use_{&counting_};
  HeardRead read_;
  HeardWrite write_;
};

TEST_F(LeaderboardsTest, AReadAsksTheStoreForTheRanksItsKindNames) {
  struct Case {
    int32_t kind;
    int32_t start;
    uint8_t count;
    CountingBoards::Download asked;
    size_t rows;
    int32_t total;
  } cases[] = {
      {LeaderboardsJob::kKindAroundUser, 1, 10, {StoreLeaderboards::kRequestGlobalAroundUser, -5, 5}, 11, 20},
      {LeaderboardsJob::kKindAroundUser, 1, 5, {StoreLeaderboards::kRequestGlobalAroundUser, -2, 2}, 5, 20},
      {LeaderboardsJob::kKindGlobal, 1, 10, {StoreLeaderboards::kRequestGlobal, 1, 11}, 11, 20},
      {LeaderboardsJob::kKindGlobal, 15, 10, {StoreLeaderboards::kRequestGlobal, 15, 25}, 6, 20},
      {LeaderboardsJob::kKindFriends, 1, 10, {StoreLeaderboards::kRequestFriends, 0, 0}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " start " << c.start << " count " << int(c.count));
    counting_.downloads.clear();
    EXPECT_NE(Read(2, c.kind, c.start, c.count), -1);
    ASSERT_EQ(counting_.downloads.size(), 1u);
    EXPECT_EQ(counting_.downloads[0], c.asked);
    EXPECT_EQ(read_.entries.size(), c.rows);
    EXPECT_EQ(read_.total, c.total);
    EXPECT_TRUE(read_.succeeded);
  }
}

TEST_F(LeaderboardsTest, AFriendsReadCountsTheRowsItTookAndAGlobalReadTheBoardsRows) {
  const platform::StoreFriend friends[] = {{3, 4, 1, platform::StoreFriends::kRelationshipFriend, "Three"},
                                           {12, 4, 1, platform::StoreFriends::kRelationshipFriend, "Twelve"}};
  platform::StoreFriends::SetFriends(friends, 2);
  counting_.refusedRow = 2;  // the store refuses the third row (user 12's)
  Read(2, LeaderboardsJob::kKindFriends, 0, 10);
  ASSERT_EQ(read_.entries.size(), 2u);
  EXPECT_EQ(read_.total, 2);
  EXPECT_STREQ(read_.entries[0].playerName, "Three");
  EXPECT_STREQ(read_.entries[1].playerName, "Player") << "the user's own persona name";
  Read(2, LeaderboardsJob::kKindGlobal, 1, 3);
  EXPECT_EQ(read_.entries.size(), 3u) << "ranks 1 to 4, the third refused";
  EXPECT_EQ(read_.total, 20);
}

TEST_F(LeaderboardsTest, AnEntryHoldsItsRowsRankScoreAndTheViewsColumns) {
  Read(2, LeaderboardsJob::kKindGlobal, 8, 0);
  ASSERT_EQ(read_.entries.size(), 1u);
  const LeaderboardEntry& entry = read_.entries[0];
  EXPECT_EQ(entry.userId, kUser);
  EXPECT_EQ(entry.globalRank, 8);
  EXPECT_EQ(entry.score, 130);
  EXPECT_EQ(entry.columns.mask, 0xFu);
  EXPECT_EQ(entry.columns.values[0], 80);
  EXPECT_EQ(entry.columns.values[1], 130);
  EXPECT_EQ(entry.columns.values[2], 800);
  EXPECT_EQ(entry.columns.values[3], 8000);
}

TEST(LeaderboardColumnsTest, EachViewFillsItsOwnColumnsSignExtended) {
  const int32_t details[] = {-1, 2, 3, 4};
  struct Case {
    int32_t view;
    uint32_t mask;
    int32_t scoreColumn;
    int32_t lastColumn;
  } cases[] = {{1, 0xF, 1, 3},          {4, 0x71, 4, 6},          {5, 0x381, 7, 9},
               {16, 0x1E000001, 25, 28}, {7, 0, -1, -1},           {0, 0, -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    const Leaderboards::LeaderboardColumns columns = Leaderboards::FillColumns(c.view, -7, details, 4);
    EXPECT_EQ(columns.mask, c.mask);
    if (c.scoreColumn < 0) continue;
    EXPECT_EQ(columns.values[0], -1);
    EXPECT_EQ(columns.values[c.scoreColumn], -7);
    EXPECT_EQ(columns.values[c.lastColumn], c.view >= 15 ? 4 : 3);
  }
  EXPECT_EQ(Leaderboards::GetViewName(7), nullptr);
  EXPECT_STREQ(Leaderboards::GetViewName(15), "STATS_VIEW_SCORE_SALVAGE_UNRANKED");
}

TEST_F(LeaderboardsTest, AViewWithoutABoardFailsWithoutAStoreCallAndAnUnknownBoardSucceedsEmpty) {
  Read(7, LeaderboardsJob::kKindGlobal, 1, 10);
  EXPECT_EQ(read_.calls, 1);
  EXPECT_FALSE(read_.succeeded);
  EXPECT_EQ(counting_.calls, 0u);
  Read(1, LeaderboardsJob::kKindGlobal, 1, 10);  // the unranked board was never made
  EXPECT_TRUE(read_.succeeded);
  EXPECT_TRUE(read_.entries.empty());
  EXPECT_TRUE(counting_.downloads.empty());
}

TEST_F(LeaderboardsTest, AStoreFailureAtTheFindOrTheDownloadFailsTheReadWithNoEntries) {
  boards_.FailNextCalls(1);
  Read(2, LeaderboardsJob::kKindGlobal, 1, 10);
  EXPECT_EQ(read_.calls, 1);
  EXPECT_FALSE(read_.succeeded);
  EXPECT_TRUE(counting_.downloads.empty());

  ASSERT_NE(Leaderboards::ReadLeaderboard(2, LeaderboardsJob::kKindGlobal, &read_.callback, 1, 10, 255), -1);
  manager_.lists.Step();  // begun: the find is out
  boards_.FailNextCalls(1);
  RunTasks();  // found; the download fails
  EXPECT_EQ(counting_.downloads.size(), 1u);
  EXPECT_EQ(read_.calls, 2);
  EXPECT_FALSE(read_.succeeded);
  EXPECT_TRUE(read_.entries.empty());
}

TEST_F(LeaderboardsTest, NotOnlineAReadIsRefusedAndNothingIsMade) {
  OLConfig config;
  CreateOLAPI(&config);
  ASSERT_NE(GetCreatedOLAPI(), nullptr);
  EXPECT_EQ(Read(2, LeaderboardsJob::kKindGlobal, 1, 10), -1);
  EXPECT_EQ(manager_.lists.GetTaskCount(), 0u);
  EXPECT_EQ(read_.calls, 0);
  DestroyOLAPI();
}

TEST_F(LeaderboardsTest, WithoutTaskListsAReadIsNotStarted) {
  NetManagerBase::SetInstance(nullptr);
  EXPECT_EQ(Read(2, LeaderboardsJob::kKindGlobal, 1, 10), -1);
  EXPECT_EQ(read_.calls, 0);
}

MatchLeaderboardStats Match() {
  MatchLeaderboardStats stats;
  stats.userId = kUser;
  for (int32_t statistic = 4; statistic <= 22; ++statistic) stats.Set(statistic, statistic * 10);
  return stats;
}

TEST(LeaderboardWriteRecordTest, TheFlagsPickTheStatisticsInFlagOrder) {
  const MatchLeaderboardStats stats = Match();
  struct Case {
    uint32_t flags;
    std::vector<int32_t> statistics;
  } cases[] = {
      {0xF, {4, 5, 6, 7}},
      {0x11, {4, 8, 9, 10}},
      {0xE1, {4, 11, 12, 13}},
      {0x1001, {4, 18, 19, 20, 21}},
      {0xF00, {14, 15, 16, 17}},
      {0x2000, {22}},
      {0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    Leaderboards::WriteRecordList records;
    Leaderboards::AddWriteRecord(stats, records, 3, c.flags);
    ASSERT_EQ(records.Count(), 1u);
    EXPECT_EQ(records[0].viewId, 3);
    std::vector<int32_t> statistics;
    for (const LeaderboardStatPair& pair : records[0].pairs) {
      statistics.push_back(pair.statistic);
      EXPECT_EQ(pair.value, pair.statistic == 22 ? 1 : pair.statistic * 10);
    }
    EXPECT_EQ(statistics, c.statistics);
  }
  EXPECT_EQ(stats.Get(3), 0);
  EXPECT_EQ(stats.Get(22), 0) << "the record holds no statistic 22";
}

TEST_F(LeaderboardsTest, AMatchUploadsItsScoreStatisticAsTheScoreAndTheRestAsDetails) {
  ASSERT_NE(Leaderboards::WriteMatchStats(Match(), /*ranked=*/true, &write_.callback), -1);
  RunTasks();
  EXPECT_EQ(write_.calls, 1);
  EXPECT_TRUE(write_.succeeded);
  ASSERT_EQ(counting_.uploads.size(), 4u);
  EXPECT_EQ(counting_.uploads[0].method, StoreLeaderboards::kUploadForceUpdate);
  EXPECT_EQ(counting_.uploads[0].score, 50);
  EXPECT_EQ(counting_.uploads[0].details, (std::vector<int32_t>{40, 60, 70}));
  EXPECT_EQ(counting_.uploads[1].score, 80);
  EXPECT_EQ(counting_.uploads[1].details, (std::vector<int32_t>{40, 90, 100}));
  EXPECT_EQ(counting_.uploads[2].score, 110);
  EXPECT_EQ(counting_.uploads[3].score, 180);
  EXPECT_EQ(counting_.uploads[3].details, (std::vector<int32_t>{40, 190, 200, 210}));
  // The boards it made are the ranked ones; the kills row of the user moved to rank 16.
  Read(4, LeaderboardsJob::kKindGlobal, 1, 0);
  ASSERT_EQ(read_.entries.size(), 1u);
  EXPECT_EQ(read_.entries[0].score, 80);
  Read(2, LeaderboardsJob::kKindAroundUser, 1, 0);
  ASSERT_EQ(read_.entries.size(), 1u);
  EXPECT_EQ(read_.entries[0].globalRank, 16);
  Leaderboards::WriteMatchStats(Match(), /*ranked=*/false, nullptr);
  RunTasks();
  Read(1, LeaderboardsJob::kKindGlobal, 1, 0);
  EXPECT_EQ(read_.entries.size(), 1u) << "an unranked match writes the unranked boards";
}

TEST_F(LeaderboardsTest, AFailedFirstUploadLeavesTheOtherRecordsUnsent) {
  ASSERT_NE(Leaderboards::WriteMatchStats(Match(), true, &write_.callback), -1);
  manager_.lists.Step();  // begun: the first find is out
  boards_.FailNextCalls(1);
  RunTasks();  // found; its upload fails
  EXPECT_EQ(write_.calls, 1);
  EXPECT_FALSE(write_.succeeded);
  EXPECT_EQ(counting_.uploads.size(), 1u);
}

TEST_F(LeaderboardsTest, AWriteOfMoreThanFiveRecordsOrNoneNamedFailsAtOnce) {
  MatchLeaderboardStats stats = Match();
  struct Case {
    std::vector<int32_t> views;
    bool succeeds;
    size_t uploads;
  } cases[] = {
      {{2, 4, 6, 16, 1}, true, 5},
      {{2, 4, 6, 16, 1, 3}, false, 0},
      {{7, 0}, false, 0},
      {{}, false, 0},
      {{7, 3}, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.views.size());
    counting_.uploads.clear();
    Leaderboards::WriteRecordList records;
    for (const int32_t view : c.views) Leaderboards::AddWriteRecord(stats, records, view, 0x1F);
    ASSERT_NE(Leaderboards::GetManager()->Write(records, kUser, &write_.callback), -1);
    RunTasks();
    EXPECT_EQ(write_.succeeded, c.succeeds);
    EXPECT_EQ(counting_.uploads.size(), c.uploads);
  }
}

/// A store whose find of a board to make answers "not found".
class NothingMade final : public StoreLeaderboards {
 public:
  uint64_t FindLeaderboard(const char*) override { return 0; }
  uint64_t FindOrCreateLeaderboard(const char*, int32_t, int32_t) override { return pending_ = 1; }
  uint64_t DownloadLeaderboardEntries(uint64_t, int32_t, int32_t, int32_t) override { return 0; }
  bool GetDownloadedLeaderboardEntry(uint64_t, int32_t, Entry*, int32_t*, int32_t) override { return false; }
  int32_t GetLeaderboardEntryCount(uint64_t) override { return 0; }
  uint64_t UploadLeaderboardScore(uint64_t, int32_t, int32_t, const int32_t*, int32_t) override {
    ++uploads;
    return 0;
  }
  void SetCallListener(uint64_t, CallListener* listener) override { listener_ = listener; }
  void RunCallbacks() override {
    if (pending_ == 0 || listener_ == nullptr) return;
    pending_ = 0;
    FindResult result;
    result.call = 1;
    listener_->OnFindResult(result);
  }
  int uploads = 0;

 private:
  uint64_t pending_ = 0;
  CallListener* listener_ = nullptr;
};

TEST_F(LeaderboardsTest, AWriteWhoseBoardIsNotFoundFailsWithoutAnUpload) {
  NothingMade store;
  platform::ScopedStoreLeaderboards use(&store);
  ASSERT_NE(Leaderboards::WriteMatchStats(Match(), true, &write_.callback), -1);
  for (int frame = 0; frame < 5; ++frame) {
    store.RunCallbacks();
    manager_.lists.Step();
  }
  EXPECT_EQ(write_.calls, 1);
  EXPECT_FALSE(write_.succeeded);
  EXPECT_EQ(store.uploads, 0);
}

/// Hears a script's result.
struct ScriptReader final : ScriptLeaderboardListener {
  void OnLeaderboardResult(std::unique_ptr<ScriptLeaderboardResult> result) override {
    ++calls;
    last = std::move(result);
  }
  int calls = 0;
  std::unique_ptr<ScriptLeaderboardResult> last;
};

TEST_F(LeaderboardsTest, TheScriptsRankingReadsABoardIntoRowsAndForgetsACancelledRead) {
  OLScriptRanking ranking;
  ScriptReader reader;
  ScriptLeaderboardQuery query;
  query.board = 2;
  query.kind = ScriptLeaderboardQuery::kGlobalRange;
  query.first = 7;
  query.count = 1;
  EXPECT_NE(ranking.StartLeaderboardRead(query, reader), ScriptRankingServices::kReadNotStarted);
  RunTasks();
  ASSERT_EQ(reader.calls, 1);
  ASSERT_TRUE(reader.last->succeeded);
  ASSERT_EQ(reader.last->rows.size(), 2u);
  EXPECT_EQ(reader.last->rows[1].rank, 8);
  EXPECT_EQ(reader.last->rows[1].score, 130);
  EXPECT_EQ(reader.last->rows[1].userId, kUser);
  EXPECT_EQ(reader.last->rows[1].playerName, "Player");

  query.board = 7;
  EXPECT_NE(ranking.StartLeaderboardRead(query, reader), ScriptRankingServices::kReadNotStarted);
  RunTasks();
  ASSERT_EQ(reader.calls, 2);
  EXPECT_FALSE(reader.last->succeeded) << "a failed read is delivered too";

  query.board = 2;
  query.count = 1000;  // more than a read takes: 255 rows at most
  EXPECT_NE(ranking.StartLeaderboardRead(query, reader), ScriptRankingServices::kReadNotStarted);
  ranking.CancelLeaderboardReads(reader);
  RunTasks();
  EXPECT_EQ(reader.calls, 2);

  ranking.OpenUserPage(kUser);
  EXPECT_STREQ(platform::StoreClient::GetLastOverlayDialog(), "steamid");
  EXPECT_EQ(platform::StoreClient::GetLastOverlayUser(), kUser);
}

TEST(LeaderboardsManagerTest, ThereIsOneManager) {
  Leaderboards::CreateManager();
  EXPECT_FALSE(Leaderboards::CreateManager());
  EXPECT_NE(Leaderboards::GetManager(), nullptr);
}

}  // namespace
}  // namespace zyn
