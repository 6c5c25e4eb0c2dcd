// The match screens over the sample data's movies, packed as the packer packs them: the status
// screens (75), the results, game overs and round highlights (56), the loadout overview and edit
// views (73) and the in-game loadout selector (74) open on their panels, the results' countdown
// shows on the movie's clock, and the movies' hit areas (table rows, legends, the team vote's
// icons, the selector's arrows, the overview's tabs) reach the screens as the mouse presses them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/player/profile/PlayerProfileData.h"
#include "game/ui/UiMatchServices.h"
#include "game/ui/menus/loadouts/UiMenuStateWeaponLoadoutSelector.h"
#include "game/ui/menus/loadouts/UiMenuStateWeaponLoadoutsOverview.h"
#include "game/ui/menus/scores/UiMenuStateResults.h"
#include "game/ui/menus/multiplayer/MultiplayerStateIds.h"
#include "platform/flash/MovieView.h"
#include "tests/game/player/profile/ProfileFakes.h"
#include "tests/game/ui/menus/multiplayer/MultiplayerScreensFixture.h"
#include "tests/game/ui/menus/multiplayer/ScriptedProfiles.h"

namespace zyn::test {
namespace sample_match_movies {

// Team ids as the participants and team records carry them. The vote test names its team by a
// small index instead (voteTeamIndex = 1), so the two numberings must not be mixed.
constexpr int32_t kSurvivorTeam = 4, kScavengerTeam = 5;
constexpr uint8_t kPlayers = 24;
// The tests place the match clock relative to this: kRoundEndMs - 7000 leaves seven seconds of the
// round.
constexpr uint64_t kRoundEndMs = 30000;
// The current id once every menu has closed.
constexpr int32_t kNoShownState = -1;

// Points inside the sample movies' hit areas (movie pixels).
struct MoviePoint {
  float x = 0.0f, y = 0.0f;
};
// The tables' rows: two columns of twelve, 24 pixels apart, from (120, 160) and (680, 160).
MoviePoint TableRow(int32_t row) {
  // Rows 0 to 11 fall in the left column and 12 to 23 in the right. Row 13 gives x = 690 and y =
  // 165 + 24 * 1 = 189, ten pixels right of and five below that row's corner. The row is not
  // range-checked: 24 would give the same point as row 12.
  constexpr int32_t kRowsPerColumn = 12;
  return {row < kRowsPerColumn ? 130.0f : 690.0f, 165.0f + 24.0f * static_cast<float>(row % kRowsPerColumn)};
}
// These points are fixed to the sample movies' layout, so a button, arrow, tab or icon moved there
// has to be moved here too.
constexpr MoviePoint kLastLegendButton{1200.0f, 630.0f};
constexpr MoviePoint kFirstOfTwoLegendButtons{1000.0f, 630.0f};
constexpr MoviePoint kSelectorNextArrow{890.0f, 330.0f};
constexpr MoviePoint kSecondLoadoutTab{460.0f, 118.0f};
constexpr MoviePoint kSecondVoteIcon{750.0f, 500.0f};

// Twenty-four players in two teams of a match whose round ends 30 s into the session clock.
class MatchScreensSampleMoviesTest : public MultiplayerScreensFixture {
 protected:
  MatchScreensSampleMoviesTest() : MultiplayerScreensFixture(VALLORN_SOURCE_DATA_PATH) {
    match_.online = true;
    match_.mode = 3;
    match_.team = kScavengerTeam;
    match_.teamRecords = {{kSurvivorTeam, 0, 30, 50, 0.6f, 0, "objA", "iconA", "sideA1", "sideA2"},
                          {kScavengerTeam, 1, 20, 50, 0.4f, 0, "objB", "iconB", "sideB1", "sideB2"}};
    // Even slots join team 4 and odd slots team 5, twelve players each. Scores fall from 100 to 77
    // as the slot rises, so slot order is also score order and there are no ties.
    for (uint8_t slot = 0; slot < kPlayers; ++slot) {
      names_[slot] = "player " + std::to_string(slot);
      ScoreParticipant p;
      p.slot = slot;
      p.userId = 1000 + slot;
      p.team = slot % 2 == 0 ? kSurvivorTeam : kScavengerTeam;
      // The participant keeps a bare pointer into names_. That array has a fixed size and its
      // strings are not changed afterwards, so the pointers hold; a growing vector could move the
      // strings and leave them dangling.
      p.name = names_[slot].c_str();
      p.score = 100 - slot;
      p.sessionState = 9;
      // Just slot 1 is owned here, and as an odd slot it belongs to kScavengerTeam, the same team
      // as match_.team.
      p.ownedHere = slot == 1;
      match_.participants.push_back(p);
    }
    match_.roundState.sessionState = MatchRoundState::kRoundEndState;
    match_.roundState.roundEndSet = true;
    match_.roundState.roundEndMs = kRoundEndMs;
    match_.roundState.gameModeName = "Survival";
    match_.roundState.levelName = "Harbour";
    // The flow's entry: the vote opens at 20 s left.
    match_.flowTimes = {true, 25.0f, 10.0f, 20.0f, 2.0f, 8.0f, MatchFlowTimes::kNoNextState};
  }
  // Moves the host's clock by one frame of 33 ms and updates the states. The match clock is
  // separate: match_.clockMs stays where the test put it, so running frames does not shorten the
  // round.
  void Frame() {
    host_.nowMs += 33;
    states_.Update();
  }
  // Sends a move and then a press at the same point straight to the movie's view, with no button
  // release after them. What the press causes has to come back from the movie to the screen. The
  // ASSERT leaves only this helper when the movie is absent, so the calling test carries on with
  // its own checks.
  void Click(int32_t id, MoviePoint at) {
    IScaleformMovieInstance* movie = MovieOf(id);
    ASSERT_NE(movie, nullptr);
    for (const flashkit::MouseEvent::Kind kind : {flashkit::MouseEvent::kMove, flashkit::MouseEvent::kDown}) {
      flashkit::MouseEvent event;
      event.kind = kind;
      event.x = at.x;
      event.y = at.y;
      Full(movie)->View()->HandleEvent(event);
    }
  }
  // Lets one test open many screens in turn, each starting with the earlier ones closed.
  void CloseAll() {
    states_.RequestExitAll();
    states_.ExitAllStates();
    states_.Update();
  }

  // Each ScopedService is declared after the fake it refers to. Members are destroyed in reverse
  // order, so the fake outlives its registration; keep the pairs in this order.
  FakeUiMatchServices match_;
  ScopedService<UiMatchServices> matchInForce_{UiMatchServicesSlot(), match_};
  ScriptedProfiles profiles_;
  ScopedService<UiPlayerProfiles> profilesInForce_{UiPlayerProfilesSlot(), profiles_};
  profile_test::FakeGame profileGame_;
  ScopedService<ProfileServices> profileGameInForce_{ProfileServicesSlot(), profileGame_};
  std::string names_[kPlayers];
};

// Opens each screen by itself and compares the movie's name and the item count its panel answered
// with. The competitive and individual tables report 24 items, one for each participant, while the
// coop status reports 4 for the same match. The selector reports 0, so the check that panelValue
// is defined is what shows that its panel was found.
TEST_F(MatchScreensSampleMoviesTest, EveryMatchScreenOpensOnItsPanelInItsSampleMovie) {
  // Each row: the screen, the sample movie it opens, and the items its panel reports.
  struct Case {
    int32_t id;
    const char* movie;
    int32_t navItems;
  } const cases[] = {
      {kMenuStateStatusCompetitive, "Menus\\status", 24},
      {kMenuStateStatusIndividual, "Menus\\status", 24},
      {kMenuStateStatusCoop, "Menus\\status", 4},
      {kMenuStateScoreResults, "Menus\\results", 24},
      {kMenuStateScoreResultsIndividual, "Menus\\results", 24},
      {kMenuStateResultsGameOver, "Menus\\results", 24},
      {kMenuStateResultsGameOverIndividual, "Menus\\results", 24},
      {kMenuStateRoundHighlights, "Menus\\results", 4},
      {kMenuStateWeaponLoadoutsOverview, "Menus\\loadouts", 5},
      {kMenuStatePrimaryWeaponEditView, "Menus\\loadouts", 12},
      {kMenuStateSecondaryWeaponEditView, "Menus\\loadouts", 12},
      {kMenuStateThrownEditView, "Menus\\loadouts", 12},
      {kMenuStateBoosterEditView, "Menus\\loadouts", 12},
      {kMenuStateRelicEditView, "Menus\\loadouts", 12},
      {kMenuStateSkinEditView, "Menus\\loadouts", 12},
      {kMenuStateLoadoutSelector, "Menus\\loadout_selector", 0},
  };
  for (const Case& c : cases) {
    Show(c.id);
    // Stops the test if the screen did not open, because the checks below read that screen's movie
    // and panel.
    ASSERT_EQ(states_.CurrentId(), c.id) << c.movie;
    IScaleformMovieInstance* movie = MovieOf(c.id);
    ASSERT_NE(movie, nullptr) << "state " << c.id;
    EXPECT_STREQ(movie->Movie()->Name(), c.movie) << "state " << c.id;
    EXPECT_FALSE(State(c.id).panelValue.IsUndefined()) << State(c.id).panelClip;
    EXPECT_EQ(State(c.id).navItemCount, c.navItems) << State(c.id).panelClip;
    CloseAll();
  }
}

TEST_F(MatchScreensSampleMoviesTest, TheStatusTableSelectsThePressedRowAndItsLegendClosesToTheGame) {
  Show(kMenuStateStatusCompetitive);
  RunFor(0.5f);
  // The first and last rows of both columns: 11 and 12 lie on either side of the column change,
  // where a wrong row calculation would show.
  for (const int32_t row : {0, 11, 12, 23}) {
    Click(kMenuStateStatusCompetitive, TableRow(row));
    EXPECT_EQ(State(kMenuStateStatusCompetitive).selectedIndex, row);
  }
  Click(kMenuStateStatusCompetitive, kLastLegendButton);
  // The legend's press is followed by one Update before the current id is read, so the close is
  // expected to be complete within that update.
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kNoShownState);
}

TEST_F(MatchScreensSampleMoviesTest, TheResultsCountdownShowsOnTheSampleClock) {
  // The clock stands at 23000 of 30000 ms, so the text field must read 7. It is set before the
  // screen opens, so the opening already sees this time.
  match_.clockMs = kRoundEndMs - 7000;
  Show(kMenuStateScoreResults);
  states_.Update();
  flashkit::Value text;
  Full(MovieOf(kMenuStateScoreResults))
      ->View()
      ->GetVariable(&text, "_root.State_CompetitiveResults_mc.countdown_clock_mc.timer_txt");
  // Comparing with a std::string compares the characters, even where the other side is a plain C
  // string.
  EXPECT_EQ(text.GetString(), std::string("7"));
}

// The vote belongs to the local team because voteTeamIndex equals localTeamIndex. With 19.5 s
// left, the clock is just past the 20 s mark. The vote is first pending for one frame and then
// open, so the screen sees the change happen while it is already showing.
TEST_F(MatchScreensSampleMoviesTest, TheVotingTeamVotesByPressingTheSamplesVoteIcon) {
  match_.roundState.votePending = true;
  match_.roundState.voteTeamIndex = 1;
  match_.roundState.localTeamIndex = 1;
  match_.clockMs = kRoundEndMs - 19500;
  Show(kMenuStateScoreResults);
  Frame();
  match_.roundState.voteOpen = true;
  Frame();
  auto& results = static_cast<UiMenuStateResults&>(State(kMenuStateScoreResults));
  // The icon can be pressed only while the vote panel shows, so a wrong sub-state ends the test
  // here and not at a puzzling empty choice list.
  ASSERT_EQ(results.subState, 1) << "the team vote shows";
  Click(kMenuStateScoreResults, kSecondVoteIcon);
  // Choices count from zero, so the second icon gives 1. Comparing the whole list also proves that
  // one press casts one vote.
  EXPECT_EQ(match_.voteChoices, std::vector<int32_t>{1});
}

TEST_F(MatchScreensSampleMoviesTest, TheSelectorsArrowStepsAndItsFirstLegendButtonTakesTheLoadout) {
  Show(kMenuStateLoadoutSelector);
  auto& selector = static_cast<UiMenuStateWeaponLoadoutSelector&>(State(kMenuStateLoadoutSelector));
  // The starting loadout is read and not assumed. The modulo in the checks covers a start on the
  // last loadout, where the arrow must wrap to 0.
  const int32_t first = selector.currentLoadout;
  Click(kMenuStateLoadoutSelector, kSelectorNextArrow);
  EXPECT_EQ(selector.currentLoadout, (first + 1) % static_cast<int32_t>(kLoadoutsPerSide));
  Click(kMenuStateLoadoutSelector, kFirstOfTwoLegendButtons);
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kNoShownState);
  // The screen is read after it has closed, so the state object and its requestedLoadout must
  // survive the exit.
  EXPECT_EQ(selector.requestedLoadout, (first + 1) % static_cast<int32_t>(kLoadoutsPerSide));
}

TEST_F(MatchScreensSampleMoviesTest, TheOverviewsTabsPickTheLoadout) {
  // The overview is opened over the character profile here, unlike in the test of all screens,
  // which opens it alone.
  Show(kMenuStateMpCharacterProfile);
  Show(kMenuStateWeaponLoadoutsOverview);
  auto& overview = static_cast<UiMenuStateWeaponLoadoutsOverview&>(State(kMenuStateWeaponLoadoutsOverview));
  // The second tab needs a second loadout behind it; with fewer than two the press would prove
  // nothing.
  ASSERT_GE(overview.loadoutCount, 2);
  Click(kMenuStateWeaponLoadoutsOverview, kSecondLoadoutTab);
  EXPECT_EQ(overview.currentLoadout, 1);
}

}  // namespace sample_match_movies
}  // namespace zyn::test
