// The local store's leaderboards: boards found or made, rows ranked by the board's sort,
// downloads of a global range, around the user and of the user's friends with their details,
// uploads that keep the best or force the new score, injected and real input/output failures,
// board files read as untrusted text, and two users of one folder sharing a board.

#include "platform/store/LocalLeaderboards.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/store/StoreClient.h"
#include "platform/store/StoreFriends.h"
#include "tests/support/TempFolder.h"

namespace platform {
namespace {

// Checks LocalLeaderboards by making a call, hearing its result and comparing ranks, scores and
// row counts. A request returns a call number; AwaitBoard ties a collecting listener to it and
// runs the callbacks, and FoundBoard turns a board's name into the number that later calls need.
// Downloaded rows can be read only while their result is being delivered, so the listener copies
// them at that moment. RankedBoard prepares twenty known rows for the ranking tests, while the
// other tests fill their own boards, parse text or share a folder.
constexpr uint64_t kUser = 500;
constexpr char kBoard[] = "STATS_VIEW_SCORE_KILLS_RANKED";

// Collects results by kind. A download also needs the boards pointer, which must be set before the
// callbacks run because the rows are fetched through it.
struct BoardCalls final : StoreLeaderboards::CallListener {
  void OnFindResult(const StoreLeaderboards::FindResult& result) override { finds.push_back(result); }
  void OnScoresDownloaded(const StoreLeaderboards::ScoresDownloaded& result) override {
    downloads.push_back(result);
    for (int32_t i = 0; i < result.entryCount; ++i) {
      StoreLeaderboards::Entry entry;
      int32_t details[3] = {};
      // Both lists grow together, so firstDetails[i] belongs to rows[i]. A row that cannot be read
      // is left out of both, and a row without details counts as 0 because the array starts at
      // zero.
      if (!boards->GetDownloadedLeaderboardEntry(result.entries, i, &entry, details, 3)) continue;
      rows.push_back(entry);
      firstDetails.push_back(details[0]);
    }
  }
  void OnScoreUploaded(const StoreLeaderboards::ScoreUploaded& result) override { uploads.push_back(result); }
  StoreLeaderboards* boards = nullptr;
  std::vector<StoreLeaderboards::FindResult> finds;
  std::vector<StoreLeaderboards::ScoresDownloaded> downloads;
  std::vector<StoreLeaderboards::ScoreUploaded> uploads;
  std::vector<StoreLeaderboards::Entry> rows;
  std::vector<int32_t> firstDetails;
};

/// Runs the call's result to a fresh listener.
BoardCalls AwaitBoard(StoreLeaderboards& boards, uint64_t call) {
  // The store is given the address of this local, so the result has to come in the one
  // RunCallbacks below. The caller receives the collected results by value.
  BoardCalls heard;
  heard.boards = &boards;
  boards.SetCallListener(call, &heard);
  boards.RunCallbacks();
  return heard;
}

uint64_t FoundBoard(StoreLeaderboards& boards, const char* name) {
  const BoardCalls heard = AwaitBoard(boards, boards.FindLeaderboard(name));
  // Gives 0 when the board is missing, the read failed or there was not exactly one result, so the
  // tests treat 0 as no board.
  return heard.finds.size() == 1 && heard.finds[0].found ? heard.finds[0].board : 0;
}

/// Twenty rows: user 1 scores 200, user 2 scores 190 ... user 20 scores 10; the details are
/// the user's number times 10, 100 and 1000.
class RankedBoard : public ::testing::Test {
 protected:
  void SetUp() override {
    for (uint64_t user = 1; user <= 20; ++user) {
      const int32_t n = static_cast<int32_t>(user);
      // The eighth row goes to the store's own user, 500 instead of 8: score 210 - 80 = 130,
      // details 80, 800 and 8000, rank 8. The scores all differ, so each rank from 1 to 20 is
      // certain.
      ASSERT_TRUE(boards_.PutRow(kBoard, user == 8 ? kUser : user, 210 - 10 * n, {10 * n, 100 * n, 1000 * n}));
    }
    // FindLeaderboard makes nothing, so a number other than 0 also shows that PutRow made the
    // board.
    board_ = FoundBoard(boards_, kBoard);
    ASSERT_NE(board_, 0u);
  }
  std::vector<int32_t> Ranks(int32_t request, int32_t first, int32_t last) {
    // Returns the ranks in the order the rows were delivered, so a comparison checks the order as
    // well as the choice of rows.
    const BoardCalls heard = AwaitBoard(boards_, boards_.DownloadLeaderboardEntries(board_, request, first, last));
    std::vector<int32_t> ranks;
    for (const StoreLeaderboards::Entry& row : heard.rows) ranks.push_back(row.globalRank);
    return ranks;
  }
  LocalLeaderboards boards_{"", kUser};
  uint64_t board_ = 0;
};

TEST_F(RankedBoard, DownloadsPickRowsByRequestAndRange) {
  struct Case {
    // A global range counts ranks from 1 and is cut to the rows there are: 19 to 25 gives 19 and
    // 20. Around the user the two numbers are offsets from rank 8: -10 to 0 means -2 to 8 and
    // gives 1 to 8, and 11 to 20 means 19 to 28 and gives 19 and 20.
    int32_t request, first, last;
    std::vector<int32_t> ranks;
  } cases[] = {
      {StoreLeaderboards::kRequestGlobal, 1, 3, {1, 2, 3}},
      {StoreLeaderboards::kRequestGlobal, 19, 25, {19, 20}},
      {StoreLeaderboards::kRequestGlobal, -2, 1, {1}},
      {StoreLeaderboards::kRequestGlobal, 30, 40, {}},
      // The user ranks 8th.
      {StoreLeaderboards::kRequestGlobalAroundUser, -2, 2, {6, 7, 8, 9, 10}},
      {StoreLeaderboards::kRequestGlobalAroundUser, -10, 0, {1, 2, 3, 4, 5, 6, 7, 8}},
      {StoreLeaderboards::kRequestGlobalAroundUser, 11, 20, {19, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.request << " " << c.first << ".." << c.last);
    EXPECT_EQ(Ranks(c.request, c.first, c.last), c.ranks);
  }
  EXPECT_EQ(boards_.GetLeaderboardEntryCount(board_), 20);
}

TEST_F(RankedBoard, RowsCarryTheirUserScoreAndAsManyDetailsAsAsked) {
  const BoardCalls heard = AwaitBoard(boards_, boards_.DownloadLeaderboardEntries(board_, StoreLeaderboards::kRequestGlobal, 8, 8));
  ASSERT_EQ(heard.rows.size(), 1u);
  EXPECT_EQ(heard.rows[0].userId, kUser);
  EXPECT_EQ(heard.rows[0].score, 130);
  EXPECT_EQ(heard.rows[0].detailCount, 3);
  EXPECT_EQ(heard.firstDetails[0], 80);
  // Once its result has been delivered the download is gone.
  StoreLeaderboards::Entry entry;
  EXPECT_FALSE(boards_.GetDownloadedLeaderboardEntry(heard.downloads[0].entries, 0, &entry, nullptr, 0));
}

TEST_F(RankedBoard, AFriendsDownloadListsTheUserAndTheStoresFriendsOnly) {
  StoreClient::Init();
  // Users 3 and 15 are friends with rows, 40 is a friend without one, and 5 has a row but another
  // relationship.
  const StoreFriend friends[] = {{3, 4, 1, StoreFriends::kRelationshipFriend, "Three"},
                                 {15, 4, 1, StoreFriends::kRelationshipFriend, "Fifteen"},
                                 {40, 4, 1, StoreFriends::kRelationshipFriend, "Forty"},
                                 {5, 4, 1, 1, "Asked"}};
  StoreFriends::SetFriends(friends, 4);
  // Rank 8 is the user's own row, which comes along without being in the friends list. The ranks
  // are those of the whole board, not places among friends, and the range 0 to 0 does not limit
  // the rows.
  EXPECT_EQ(Ranks(StoreLeaderboards::kRequestFriends, 0, 0), (std::vector<int32_t>{3, 8, 15}));
  // The friends list belongs to the class and not to this fixture, so it is emptied before another
  // test can see it.
  StoreFriends::SetFriends(nullptr, 0);
  StoreClient::Shutdown();
}

TEST_F(RankedBoard, AnUploadKeepsTheBestUnlessForcedAndMovesTheRow) {
  const int32_t details[] = {1, 2};
  // 100 is worse than the user's 130. The upload still succeeds, but nothing changes and the rank
  // stays 8.
  BoardCalls heard = AwaitBoard(boards_, boards_.UploadLeaderboardScore(board_, StoreLeaderboards::kUploadKeepBest, 100, details, 2));
  ASSERT_EQ(heard.uploads.size(), 1u);
  EXPECT_TRUE(heard.uploads[0].success);
  EXPECT_FALSE(heard.uploads[0].changed);
  EXPECT_EQ(heard.uploads[0].globalRankNew, 8);
  // With 130 replaced by 100, nine rows score higher, 200 down to 110. User 11 also has 100 and
  // stays ahead in the tie, which makes the new rank 11.
  heard = AwaitBoard(boards_, boards_.UploadLeaderboardScore(board_, StoreLeaderboards::kUploadForceUpdate, 100, details, 2));
  EXPECT_TRUE(heard.uploads[0].changed);
  EXPECT_EQ(heard.uploads[0].globalRankNew, 11);  // after the 100 row of longer standing
  // 500 beats the stored 100, so keeping the best now replaces the score, and it passes the top
  // score of 200.
  heard = AwaitBoard(boards_, boards_.UploadLeaderboardScore(board_, StoreLeaderboards::kUploadKeepBest, 500, details, 2));
  EXPECT_EQ(heard.uploads[0].globalRankNew, 1);
  // Uploads replace the user's row; they do not add another.
  EXPECT_EQ(boards_.GetLeaderboardEntryCount(board_), 20);
}

TEST(LocalLeaderboardsTest, AFindMakesNothingAndAFindOrCreateMakesTheBoardWithItsSort) {
  LocalLeaderboards boards("", kUser);
  BoardCalls heard = AwaitBoard(boards, boards.FindLeaderboard(kBoard));
  ASSERT_EQ(heard.finds.size(), 1u);
  EXPECT_FALSE(heard.finds[0].found);
  // A board that does not exist is an ordinary answer, kept apart from a failed read.
  EXPECT_FALSE(heard.finds[0].ioFailure);
  heard = AwaitBoard(boards, boards.FindOrCreateLeaderboard("LOW_TIMES", StoreLeaderboards::kSortAscending,
                                                       StoreLeaderboards::kDisplayNumeric));
  ASSERT_TRUE(heard.finds[0].found);
  const uint64_t board = heard.finds[0].board;
  EXPECT_EQ(boards.GetLeaderboardEntryCount(board), 0);
  ASSERT_TRUE(boards.PutRow("LOW_TIMES", 1, 50, {}));
  // The user has no row yet, so 40 is entered as a new one, ahead of the 50 of user 1 on this
  // ascending board.
  heard = AwaitBoard(boards, boards.UploadLeaderboardScore(board, StoreLeaderboards::kUploadKeepBest, 40, nullptr, 0));
  EXPECT_EQ(heard.uploads[0].globalRankNew, 1);  // lower is better here
  // A name the store cannot keep is never found nor made, and a bad argument is refused at once.
  heard = AwaitBoard(boards, boards.FindOrCreateLeaderboard("../x", 2, 1));
  EXPECT_FALSE(heard.finds[0].found);
  // An unknown request, an unknown board and an unknown upload method each give 0 in place of a
  // call number. The unusable name above did get a call, and its result says not found.
  EXPECT_EQ(boards.DownloadLeaderboardEntries(board, 7, 0, 0), 0u);
  EXPECT_EQ(boards.DownloadLeaderboardEntries(99, StoreLeaderboards::kRequestGlobal, 1, 2), 0u);
  EXPECT_EQ(boards.UploadLeaderboardScore(board, 3, 1, nullptr, 0), 0u);
}

TEST(LocalLeaderboardsTest, AnInjectedFailureFailsTheNextResultsAndChangesNothing) {
  LocalLeaderboards boards("", kUser);
  ASSERT_TRUE(boards.PutRow(kBoard, 1, 5, {}));
  // The board is looked up before the failures are set, as this lookup would otherwise use up one
  // of them.
  const uint64_t board = FoundBoard(boards, kBoard);
  // The upload takes the first failure and the find the second; the download after them works
  // again.
  boards.FailNextCalls(2);
  BoardCalls heard = AwaitBoard(boards, boards.UploadLeaderboardScore(board, StoreLeaderboards::kUploadForceUpdate, 9, nullptr, 0));
  EXPECT_TRUE(heard.uploads[0].ioFailure);
  EXPECT_FALSE(heard.uploads[0].success);
  heard = AwaitBoard(boards, boards.FindLeaderboard(kBoard));
  EXPECT_TRUE(heard.finds[0].ioFailure);
  heard = AwaitBoard(boards, boards.DownloadLeaderboardEntries(board, StoreLeaderboards::kRequestGlobal, 1, 10));
  EXPECT_FALSE(heard.downloads[0].ioFailure);
  // The row of user 1 alone: the failed upload of 9 was not stored, although it was forced.
  EXPECT_EQ(heard.rows.size(), 1u);
}

TEST(LocalLeaderboardsTest, AForgottenCallIsDeliveredToNobody) {
  LocalLeaderboards boards("", kUser);
  BoardCalls heard;
  const uint64_t call = boards.FindLeaderboard(kBoard);
  boards.SetCallListener(call, &heard);
  // Takes the listener off before delivery. The board does not exist, but a find reports that as a
  // result too, so an empty list shows that the call was forgotten.
  boards.SetCallListener(call, nullptr);
  boards.RunCallbacks();
  EXPECT_TRUE(heard.finds.empty());
}

TEST(LocalLeaderboardsTextTest, OnlyWellFormedBoardFilesAreBoards) {
  struct Case {
    // A row is a user, a score and then any details. Refused are a row without a score, a space at
    // the end of a row, a score beyond 32 bits such as 99999999999, and a last row without its
    // newline.
    const char* text;
    bool valid;
    size_t rows;
  } cases[] = {
      {"sort 2 display 1\n", true, 0},
      {"sort 2 display 1\n7 10 1 2 3\n8 -4\n", true, 2},
      {"sort 3 display 1\n", false, 0},
      {"sort 2 display 1\n7\n", false, 0},
      {"sort 2 display 1\n7 10 \n8 4\n", false, 0},
      {"sort 2 display 1\n7 99999999999\n", false, 0},
      {"sort 2 display 1\n7 1", false, 0},
      {"rows 2\n", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LocalLeaderboards::Board board;
    EXPECT_EQ(LocalLeaderboards::ParseBoard(c.text, board), c.valid);
    if (c.valid) {
      EXPECT_EQ(board.rows.size(), c.rows);
      // An accepted text has to come back byte for byte, which holds the writer and the parser to
      // the same format.
      EXPECT_EQ(LocalLeaderboards::FormatBoard(board), c.text);
    }
  }
}

TEST(LocalLeaderboardsFolderTest, TwoUsersOfOneFolderShareABoardAndABrokenFileFailsItsReads) {
  ::test::TempFolder folder;
  // The slash is part of the path, because the file name is appended to it directly, as in the
  // broken file below.
  const std::string path = folder.Path() + "/";
  LocalLeaderboards first(path, 1);
  LocalLeaderboards second(path, 2);
  BoardCalls heard = AwaitBoard(first, first.FindOrCreateLeaderboard(kBoard, 2, 1));
  ASSERT_TRUE(heard.finds[0].found);
  const int32_t detail = 6;
  AwaitBoard(first, first.UploadLeaderboardScore(heard.finds[0].board, StoreLeaderboards::kUploadForceUpdate, 30, &detail, 1));
  const uint64_t seen = FoundBoard(second, kBoard);
  ASSERT_NE(seen, 0u);
  // The second store reads the row that the first one uploaded, though the two objects share only
  // the folder.
  EXPECT_EQ(second.GetLeaderboardEntryCount(seen), 1);
  AwaitBoard(second, second.UploadLeaderboardScore(seen, StoreLeaderboards::kUploadForceUpdate, 40, nullptr, 0));
  // The old board number is read from heard before the new results replace it.
  heard = AwaitBoard(first, first.DownloadLeaderboardEntries(heard.finds[0].board, StoreLeaderboards::kRequestGlobal, 1, 5));
  ASSERT_EQ(heard.rows.size(), 2u);
  // User 2 leads with 40 against 30, so the row of user 1 is second and brings back its detail 6.
  EXPECT_EQ(heard.rows[0].userId, 2u);
  EXPECT_EQ(heard.firstDetails[1], 6);
  {
    // The scope closes the stream, so the text is in the file before the next read. The first line
    // is well formed; the row fails because its score is not a number.
    std::ofstream broken(path + "leaderboard-" + kBoard + ".txt", std::ios::trunc);
    broken << "sort 2 display 1\n2 x\n";
  }
  heard = AwaitBoard(second, second.FindLeaderboard(kBoard));
  // A file that cannot be parsed is reported as a failure, not as a missing board.
  EXPECT_TRUE(heard.finds[0].ioFailure);
  EXPECT_FALSE(heard.finds[0].found);
  // The number found earlier is still accepted as a call, but the upload has to read the broken
  // file first and fails there.
  heard = AwaitBoard(second, second.UploadLeaderboardScore(seen, StoreLeaderboards::kUploadForceUpdate, 1, nullptr, 0));
  EXPECT_TRUE(heard.uploads[0].ioFailure);
  // Even a forced upload leaves the unreadable file as it was and does not replace it with a new
  // board.
  EXPECT_EQ(::test::ReadFile(path + "leaderboard-" + kBoard + ".txt"), "sort 2 display 1\n2 x\n");
}

}  // namespace
}  // namespace platform
