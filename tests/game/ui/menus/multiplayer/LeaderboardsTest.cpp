/*
 * Checks the leaderboard's column helpers on their own, then the screen against a recorded online
 * service. The screen issues a read whenever it opens or its board, tab, page or filter changes; a
 * test inspects the request in `online_.reads` and then plays the service by calling `Answer`,
 * which hands the entries to the waiting listener. The rows, page number and message are then
 * checked through the calls made to the movie. With three rows to a page, most expected numbers
 * follow from rank and total.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/MenuLayer.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/multiplayer/LeaderboardColumns.h"
#include "game/ui/menus/multiplayer/UiMenuStateLeaderboards.h"
#include "game/ui/menus/multiplayer/UiMenuStatePlayerProfile.h"
#include "tests/game/ui/menus/extras/ExtrasScreensFixture.h"
#include "tests/game/ui/menus/multiplayer/MultiplayerScreensFixture.h"

namespace zyn::test {
namespace {

constexpr uint32_t kKillsBoardMask = 0x1 | 0x2 | 0x4 | 0x8;
constexpr uint64_t kLocalUser = 77;

// The level is always 9, so a row showing another level did not take it from the entry. Values 0
// and 1 are the kills and deaths that the ratio is made from.
LeaderboardEntry Entry(const char* name, uint64_t user, int32_t rank, int64_t kills, int64_t deaths) {
  LeaderboardEntry entry;
  entry.name = name;
  entry.userId = user;
  entry.rank = rank;
  entry.level = 9;
  entry.columnMask = kKillsBoardMask;
  entry.values[0] = kills;
  entry.values[1] = deaths;
  entry.values[2] = 4;
  return entry;
}

TEST(LeaderboardColumnsTest, TheKillsBoardShowsFourColumnsAndRatiosNeedBothBits) {
  const std::vector<const char*> labels = LeaderboardColumnLabels(kKillsBoardMask);
  ASSERT_EQ(labels.size(), 4u);
  EXPECT_STREQ(labels[0], "$Leaderboards_Kills");
  EXPECT_STREQ(labels[3], "$Leaderboards_KillDeathsRatio");
  EXPECT_EQ(LeaderboardColumnLabels(0x2).size(), 1u) << "kills without deaths: no ratio";
  const std::vector<LeaderboardCell> none = LeaderboardColumnCells(Entry("a", 1, 1, 0, 0));
  ASSERT_EQ(none.size(), 4u);
  EXPECT_FALSE(none[0].isText);
  EXPECT_TRUE(none[3].isText);
  // The ratio is a text and not a quotient, so no deaths needs no division: 3 and 0 give "3:0",
  // and 0 and 0 give a dash.
  EXPECT_EQ(none[3].text, "-") << "0 and 0";
  EXPECT_EQ(LeaderboardColumnCells(Entry("a", 1, 1, 3, 0))[3].text, "3:0");
  // Unranked views by board type; the ranked one follows directly, so type 0 has 1 and 2. Types 0
  // to 2 follow 2 * type + 1, but type 3 is 15 and not 7, so the mapping is no plain formula.
  const std::pair<int32_t, int32_t> views[] = {{0, 1}, {1, 3}, {2, 5}, {3, 15}};
  for (const auto& [type, view] : views) {
    EXPECT_EQ(LeaderboardView(type, false), view);
    EXPECT_EQ(LeaderboardView(type, true), view + 1 == 16 ? 16 : view + 1);
  }
  // Ranks 0, 5 and 2 come out as 2, 5, 0: a plain ascending sort would put the unranked entry
  // first.
  std::vector<LeaderboardEntry> entries = {Entry("u", 1, 0, 0, 0), Entry("b", 2, 5, 0, 0), Entry("a", 3, 2, 0, 0)};
  SortLeaderboardEntries(entries);
  EXPECT_STREQ(entries[0].name, "a");
  EXPECT_STREQ(entries[2].name, "u") << "rank 0 sorts last";
}

class LeaderboardsTest : public MultiplayerScreensFixture {
 protected:
  // Set before a screen is opened, so that the local user's row can be recognised by its id.
  LeaderboardsTest() { PlayerProfileManager::GetCurrentProfile().SetStoreUserId(kLocalUser); }
  UiMenuStateLeaderboards& Screen() {
    return static_cast<UiMenuStateLeaderboards&>(State(kMenuStateMpLeaderboards));
  }
  void Open() {
    Show(kMenuStateMainMenu);
    Show(kMenuStateMpLeaderboards);
  }
  void Answer(std::vector<LeaderboardEntry> entries, uint32_t total, bool succeeded = true) {
    // A failed assertion leaves only this helper and not the test that called it. It keeps a
    // missing read from becoming a call through null.
    ASSERT_NE(online_.readListener, nullptr);
    // Cleared just before the answer, so the checks that follow see what the answer caused and not
    // the calls from opening.
    ClearCalls(kMenuStateMpLeaderboards);
    online_.readListener->OnLeaderboardRead(succeeded, entries.data(), static_cast<uint32_t>(entries.size()), total);
  }
};

TEST_F(LeaderboardsTest, TheGlobalBoardShowsAPageAndMarksTheLocalUser) {
  Open();
  ASSERT_EQ(online_.reads.size(), 1u);
  EXPECT_EQ(online_.reads[0].view, 1) << "the unranked kills board";
  EXPECT_EQ(online_.reads[0].kind, UiOnlineServices::kReadGlobal);
  EXPECT_EQ(online_.reads[0].firstRank, 1u);
  EXPECT_EQ(online_.reads[0].count, 3u) << "the panel's rows per page";
  // Sent out of rank order on purpose. 7 entries at 3 a page make 3 pages, the last holding one
  // row.
  Answer({Entry("Vey", 12, 2, 6, 2), Entry("Me", kLocalUser, 3, 1, 1), Entry("Ash", 11, 1, 9, 3)}, 7);
  EXPECT_EQ(Calls(kMenuStateMpLeaderboards, "SetPageNb"), std::vector<std::string>({"1 3"}));
  EXPECT_EQ(Calls(kMenuStateMpLeaderboards, "SetRowData"),
            std::vector<std::string>({"0 1 9 Ash 9 3", "1 2 9 Vey 6 2", "2 3 0 Me 1 1"}))
      << "sorted by rank; the local user's level is the profile's";
  // The mark is first taken off with -1 and then set on row 2, where rank 3 lands.
  EXPECT_EQ(Calls(kMenuStateMpLeaderboards, "SetUserRow"), std::vector<std::string>({"-1", "2"}));
  // No row is selected yet, so the focus is on the tab bar. The same key on a row turns the page
  // instead, as the end of this test shows.
  Screen().OnButtonDown(kMenuCodeRight, 0);
  EXPECT_EQ(online_.reads.size(), 2u) << "right on the tab bar switches the tab";
  EXPECT_TRUE(Screen().ranked);
  Answer({Entry("Vey", 12, 2, 6, 2), Entry("Me", kLocalUser, 3, 1, 1), Entry("Ash", 11, 1, 9, 3)}, 7);
  Screen().OnButtonDown(kMenuCodeDown, 0);
  EXPECT_EQ(Screen().selectedRow, 0) << "down from the tab bar to the first row";
  Screen().OnButtonDown(kMenuCodeRight, 0);
  ASSERT_EQ(online_.reads.size(), 3u);
  // The first rank of page index 1 is 1 * 3 + 1 = 4.
  EXPECT_EQ(online_.reads[2].firstRank, 4u) << "right on a row: the next page";
}

TEST_F(LeaderboardsTest, AnEmptyBoardShowsItsMessageAndAFailedReadGoesBack) {
  Open();
  Answer({}, 0);
  // An empty board still counts as page 1, of 0 pages.
  EXPECT_EQ(Calls(kMenuStateMpLeaderboards, "SetPageNb"), std::vector<std::string>({"1 0"}));
  EXPECT_EQ(Calls(kMenuStateMpLeaderboards, "SetRowMessage"), std::vector<std::string>({"0 $Leaderboards_IsEmpty"}));
  Screen().OnButtonDown(kMpCodeNextPage, 0);
  // The board has changed, so this answers a new read. The screen is left only after the notice is
  // answered.
  Answer({}, 0, false);
  EXPECT_EQ(Notices(), std::vector<std::string>({"Leaderboards_FailedError"}));
  messages_.Answer(1);
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kMenuStateMainMenu);
}

TEST_F(LeaderboardsTest, ARefusedReadShowsTheFailureAsTheLeastAnswerDoes) {
  online_.refuseReads = true;
  Open();
  EXPECT_EQ(Notices(), std::vector<std::string>({"Leaderboards_FailedError"}));
  // No answer will ever come for a refused read, so the screen must not go on waiting for one.
  EXPECT_FALSE(Screen().busy);
}

TEST_F(LeaderboardsTest, BoardTypesWrapAndTheViewsFollowTheTabAndToggles) {
  Open();
  Answer({}, 0);
  // The board types run from 0 to 3, so one step back from 0 gives 3.
  Screen().OnButtonDown(kMpCodePreviousPage, 0);
  EXPECT_EQ(Screen().boardType, 3) << "from kills back to salvage";
  EXPECT_EQ(online_.reads.back().view, 15);
  Answer({}, 0);
  Screen().OnButtonDown(kMpCodeNextPage, 0);
  EXPECT_EQ(Screen().boardType, 0);
  Answer({}, 0);
  Screen().OnTabChanged(0);
  EXPECT_TRUE(Screen().ranked);
  EXPECT_EQ(online_.reads.back().view, 2);
  Answer({}, 0);
  Screen().OnButtonDown(300, 0);
  EXPECT_EQ(online_.reads.back().kind, UiOnlineServices::kReadAroundUser);
  // 6 is twice the three rows of a page.
  EXPECT_EQ(online_.reads.back().count, 6u);
  Answer({}, 0);
  Screen().OnButtonDown(301, 0);
  EXPECT_EQ(online_.reads.back().kind, UiOnlineServices::kReadFriends);
  EXPECT_EQ(online_.reads.back().count, 101u);
}

TEST_F(LeaderboardsTest, AroundTheUserShowsHisPageAndARowOpensThatPlayersProfile) {
  Open();
  Answer({}, 0);
  Screen().OnButtonDown(300, 0);
  std::vector<LeaderboardEntry> around;
  // Six consecutive ranks, 3 to 8, with user ids 103 to 108, none of which is the local user's 77.
  for (int32_t rank = 3; rank <= 8; ++rank) around.push_back(Entry("P", 100 + rank, rank, rank, 1));
  around[2].userId = kLocalUser;  // rank 5: the second page
  Answer(around, 20);
  // Rank 5 lies at (5 - 1) / 3 = page 1, row (5 - 1) % 3 = 1. That page covers ranks 4 to 6, so
  // ranks 3, 7 and 8 of the answer fall outside it. `page` counts from 0 but the movie is told
  // from 1, and 20 entries make 7 pages.
  EXPECT_EQ(Screen().page, 1);
  EXPECT_EQ(Calls(kMenuStateMpLeaderboards, "SetPageNb"), std::vector<std::string>({"2 7"}));
  EXPECT_EQ(Calls(kMenuStateMpLeaderboards, "SetUserRow").back(), "1") << "rank 5 is the page's second row";
  EXPECT_EQ(Screen().selectedRow, 1);
  Screen().OnButtonDown(kMenuCodeSelect, 0);
  states_.Update();
  ASSERT_EQ(states_.CurrentId(), kMenuStatePlayerProfile);
  EXPECT_EQ(static_cast<UiMenuStatePlayerProfile&>(State(kMenuStatePlayerProfile)).accountId, kLocalUser);
  states_.PopState(true, 0.0f);
  states_.Update();
  EXPECT_TRUE(Screen().aroundUser) << "back from a profile keeps the view";
}

TEST_F(LeaderboardsTest, TheRowOfButtonsIsReachedBelowTheLastRowOnlyWithTheKeyboardAndMouse) {
  Open();
  Answer({Entry("a", 1, 1, 1, 1), Entry("b", 2, 2, 1, 1), Entry("c", 3, 3, 1, 1)}, 3);
  // Three steps lead from the tab bar to row 2. The limit of four makes a selection that sticks
  // fail at the check below rather than loop for ever.
  for (int i = 0; i < 4 && Screen().selectedRow != 2; ++i) Screen().OnButtonDown(kMenuCodeDown, 0);
  ASSERT_EQ(Screen().selectedRow, 2);
  ClearCalls(kMenuStateMpLeaderboards);
  Screen().OnButtonDown(kMenuCodeDown, 0);
  EXPECT_TRUE(Screen().FocusOnLegend());
  // Row and button focus exclude each other: entering the buttons sets the row to -1, and leaving
  // them sets the legend to -1.
  EXPECT_EQ(Screen().selectedRow, -1);
  EXPECT_EQ(Calls(kMenuStateMpLeaderboards, "SetLegendSelection"), std::vector<std::string>({"0"}));
  Screen().OnButtonDown(kMenuCodeUp, 0);
  EXPECT_EQ(Screen().selectedRow, 2) << "up from the buttons: the last shown row";
  EXPECT_EQ(Calls(kMenuStateMpLeaderboards, "SetLegendSelection").back(), "-1");

  // Bound only from here on, to switch the gamepad on midway. Declared before its binding, so it
  // is still alive when the binding ends.
  NotedExtras extras;
  ScopedService<UiExtrasServices> extrasInForce(UiExtrasServicesSlot(), extras);
  Screen().OnButtonDown(kMenuCodeDown, 0);
  ASSERT_TRUE(Screen().FocusOnLegend());
  extras.gamepad = true;
  // The change of device is picked up in `Update`, without a key and with no time passing.
  Screen().Update(0.0f);
  EXPECT_EQ(Screen().selectedRow, 0) << "the gamepad takes the focus back to the first row";
  // From row 0 the first two steps reach row 2, and the third would enter the buttons if the
  // keyboard were in use.
  Screen().OnButtonDown(kMenuCodeDown, 0);
  Screen().OnButtonDown(kMenuCodeDown, 0);
  Screen().OnButtonDown(kMenuCodeDown, 0);
  EXPECT_FALSE(Screen().FocusOnLegend()) << "nor does the gamepad go down to them";
  EXPECT_EQ(Screen().selectedRow, 2);
}

}  // namespace
}  // namespace zyn::test
