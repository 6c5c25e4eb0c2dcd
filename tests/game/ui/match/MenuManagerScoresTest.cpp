// The main HUD's score indicator as the game rules ask for it, and the mode messages beside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/player/Player.h"
#include "game/player/progression/PlayerInfoList.h"
#include "game/ui/UiMatchServices.h"
#include "game/ui/hud/ScoreRanking.h"
#include "tests/game/ui/MenuManagerFixture.h"
#include "tests/game/ui/UiServiceFakes.h"

namespace zyn::test {
namespace scores_test {

constexpr uint32_t kLocalId = 9;
constexpr int32_t kLocalTeam = 4;

// The local player, on team 4 with a score of 7, has a HUD record with the main movie loaded.
// Tests call the menu manager and then read which ActionScript functions it invoked, in order and
// with their arguments.
class ScoresTest : public MenuManagerFixture {
 protected:
  ScoresTest() {
    DefineMovies({kHudMovieMain});
    // Joined before GetPlayerInfo is asked below, because that info is the key for her team, score
    // and ownership in match_.
    GetPlayerInfoList().JoinLocal(0);
    record_.playerInstanceId = kLocalId;
    record_.player = &local_;
    record_.mainHud = menus_.LoadPlayerMovie(kHudMovieMain, &local_, 0)->Id();
    PlayerInfo* info = local_.GetPlayerInfo();
    match_.online = true;
    match_.teams[info] = kLocalTeam;
    match_.scores[info] = 7;
    match_.ownedInfos.insert(info);
    match_.players.push_back(&local_);
    settings_.entryMode = ScoreHudSettings::kEntryPerTeam;
    settings_.shownEntries = 4;
    teams_.rows = {{kLocalTeam, "Flag"}, {5, "Crown"}};
  }
  ~ScoresTest() override {
    menus_.ResetHudRecord(record_);
    GetPlayerInfoList().ReleaseAll();
  }
  // Returns a copy holding only the invocations, so other records do not shift the indices and a
  // list taken earlier does not grow with later calls. The log is never cleared, so counts add up
  // over a test.
  std::vector<flashkit::CallRecord> Calls() {
    std::vector<flashkit::CallRecord> calls;
    for (const flashkit::CallRecord& call : Full(menus_.GetHudMovie(kLocalId, kHudMovieMain))->View()->GetCallLog())
      if (call.kind == flashkit::CallRecord::kInvoke) calls.push_back(call);
    return calls;
  }

  FakeUiMatchServices match_;
  ScopedService<UiMatchServices> useMatch_{UiMatchServicesSlot(), match_};
  Player local_;
  HudPlayerRecord& record_ = menus_.GetPlayerHud(kLocalId);
  ScoreHudSettings settings_;
  ScoreTeamList teams_;
};

TEST_F(ScoresTest, TeamRowsShowTheTwoSidesWithTheLocalTeamFirstAndNoGoalClipsToMinusOne) {
  menus_.ShowScoreHud(&settings_, &teams_);
  const std::vector<flashkit::CallRecord> calls = Calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_STREQ(calls[0].path, "_root.ShowScoreHUD");
  EXPECT_STREQ(calls[1].path, "_root.mainScoreIndicator_mc.ShowScores");
  EXPECT_EQ(calls[1].args[0].number, 2.0) << "teams 4 and 5";
  EXPECT_TRUE(calls[1].args[1].boolean) << "not the display flag";
  EXPECT_STREQ(calls[2].path, "_root.mainScoreIndicator_mc.SetScore");
  // Two leading values, the row count 2 and the row width 10, are followed by two rows of ten: 22
  // arguments.
  ASSERT_EQ(calls[2].argCount, 2u + 2u * 10u);
  // After the count and the width comes the first row: team 4, row 0, rank 1 and the clipped
  // score. With no goal set the goal counts as -1, so min(-1, 7) gives -1.
  const double head[] = {2, 10, kLocalTeam, 0, 1, -1};  // id, row, rank, min(goal, score)
  for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(calls[2].args[i].number, head[i]) << "value " << i;
}

TEST_F(ScoresTest, AGoalCountsTheScoreAgainstItAndNothingShowsWithoutTheSettingsOrTheHud) {
  // With a goal of 5 the score of 7 is sent as 5, in the same place where the test above finds -1.
  menus_.SetTeamGoal(kLocalTeam, 5);
  menus_.ShowScoreHud(&settings_, nullptr);
  EXPECT_TRUE(Calls().empty()) << "a team list is needed";
  menus_.ShowScoreHud(&settings_, &teams_);
  const std::vector<flashkit::CallRecord> calls = Calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[2].args[5].number, 5.0) << "the score clipped to the goal";
  menus_.ShowExecutionsRemaining(3);
  EXPECT_STREQ(Calls().back().path, "_root.ShowExecutionsRemaining");
  EXPECT_EQ(Calls().back().args[1].number, 3.0);
  menus_.HideKilledByInfo(kLocalId);
  EXPECT_STREQ(Calls().back().path, "_root.HideKilledByInfo");
  // An id of 0 means the record has no HUD player, so the refresh must not reach the movie.
  record_.playerInstanceId = 0;
  const size_t before = Calls().size();
  menus_.UpdateScoreIndicator();
  EXPECT_EQ(Calls().size(), before) << "no HUD player";
  record_.playerInstanceId = kLocalId;
}

TEST_F(ScoresTest, PlayerInfoEventsTellWhoJoinedOrLeftAndRefreshTheScores) {
  // Showing the HUD already sends SetScore once, so the refresh caused by the first event makes
  // the count two.
  menus_.ShowScoreHud(&settings_, &teams_);
  PlayerInfo* info = local_.GetPlayerInfo();
  const auto count = [&](const char* path) {
    size_t n = 0;
    for (const flashkit::CallRecord& call : Calls()) n += std::string(call.path) == path ? 1 : 0;
    return n;
  };
  menus_.OnNetObjectEvent(MenuManagerImpl::kNetEventInfoAppeared, info);
  EXPECT_EQ(count("_root.ShowSystemMessageFromCode"), 1u);
  EXPECT_EQ(count("_root.mainScoreIndicator_mc.SetScore"), 2u);
  menus_.OnNetObjectEvent(MenuManagerImpl::kNetEventInfoChanged, info);
  EXPECT_EQ(count("_root.ShowSystemMessageFromCode"), 1u) << "not leaving";
  // A changed info is announced only when its session state says the player left. The same event
  // just before, without that state, adds no message.
  match_.sessionStates[info] = MenuManagerImpl::kSessionStateLeft;
  menus_.OnNetObjectEvent(MenuManagerImpl::kNetEventInfoChanged, info);
  EXPECT_EQ(count("_root.ShowSystemMessageFromCode"), 2u);
  double lastMessage = 0.0;
  // Walks the whole log and keeps the last match, so the code read belongs to the leaving message
  // and not to the earlier joining one.
  for (const flashkit::CallRecord& call : Calls())
    if (std::string(call.path) == "_root.ShowSystemMessageFromCode") lastMessage = call.args[4].number;
  EXPECT_EQ(lastMessage, 16.0) << "she left";
  // An event without an info and an event of another kind add no message.
  menus_.OnNetObjectEvent(MenuManagerImpl::kNetEventInfoAppeared, nullptr);
  menus_.OnNetObjectEvent(4, info);
  EXPECT_EQ(count("_root.ShowSystemMessageFromCode"), 2u);
}

}  // namespace scores_test
}  // namespace zyn::test
