/*
 * Plays the end of a round on the results screens, the individual results and the game over
 * screens, and reads back what they sent to their movies. A test edits the scripted match, sets
 * the session clock, shows a screen and runs frames. Two clocks are involved: the session clock
 * decides the seconds left until the round's end, and the host clock drives menu frames and input
 * locks. Entry texts depend on the match data at the time of showing, so a test that changes the
 * data leaves the menus and shows the screen again. Recorded calls pile up until they are cleared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/fx/EffectsLayer.h"
#include "game/ui/UiMatchServices.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/UiMultiplayerData.h"
#include "game/ui/menus/multiplayer/MultiplayerStateIds.h"
#include "game/ui/menus/scores/UiMenuStateGameOver.h"
#include "game/ui/menus/scores/UiMenuStateResults.h"
#include "tests/game/ui/menus/multiplayer/MultiplayerScreensFixture.h"
#include "tests/game/ui/menus/multiplayer/ScriptedProfiles.h"

namespace zyn::test {
namespace {

// Ends in a dot so that a member's path can be appended directly.
constexpr const char* kResultsClip = "_root.State_CompetitiveResults_mc.";
constexpr uint64_t kRoundEndMs = 30000;

// The results screens over movie 56 and a round of four players that ends 30 s into the session
// clock; the local player (slot 1, team 5) lost the round; the flow's entry ends at 25 s left,
// shows the highlights for 10 s and opens the vote at 20 s left.
class ResultsScreensTest : public MultiplayerScreensFixture {
 protected:
  ResultsScreensTest() {
    match_.online = true;
    match_.mode = 3;
    match_.team = 5;
    match_.teamRecords = {{4, 0, 2, 3, 0.6f, 0, "objA", "iconA", "a1", "a2"},
                          {5, 1, 1, 3, 0.4f, 0, "objB", "iconB", "b1", "b2"}};
    // Slots 0 and 2 are team 4 and won (outcome 1); slots 1 and 3 are team 5 and lost (outcome 2).
    // Scores fall with the slot: 10, 9, 8, 7.
    for (uint8_t slot = 0; slot < 4; ++slot) {
      names_[slot] = "player " + std::to_string(slot);
      ScoreParticipant p;
      p.slot = slot;
      p.userId = 1000 + slot;
      p.team = slot % 2 == 0 ? 4 : 5;
      // The participant holds a bare pointer into names_, so those strings must stay unchanged
      // while the match is in use.
      p.name = names_[slot].c_str();
      p.score = 10 - slot;
      // Flags are bit masks built from a bit number; without this bit a participant gets no row.
      p.flags = 1u << UiMenuStateResultsBase::kResultsListedFlag;
      p.ownedHere = slot == 1;
      p.roundOutcome = slot % 2 == 0 ? 1 : 2;
      match_.participants.push_back(p);
    }
    match_.participants[3].flags = 0;  // not listed by the results
    match_.roundState.sessionState = MatchRoundState::kRoundEndState;
    match_.roundState.roundEndSet = true;
    match_.roundState.roundEndMs = kRoundEndMs;
    match_.roundState.rulesRunning = true;
    match_.roundState.gameModeName = "Survival";
    match_.roundState.levelName = "Harbour";
    match_.roundState.roundsToWin = 3;
    // The highlights become due below 25 - 10 = 15 s left and the vote below 20 s left. The 8 is
    // the length of the vote in seconds.
    match_.flowTimes = {true, 25.0f, 10.0f, 20.0f, 2.0f, 8.0f, MatchFlowTimes::kNoNextState};
    match_.hasPerformance = true;
    // The level is 4 both now and at the start, so no level was gained by default; salvage stands
    // at 80 against 100 at the start.
    match_.performance = {500, 4, 4, 1, 80, 100, 2};
    match_.roundsPlayed = 2;
  }
  // Moves the session clock alone. The screens notice the new time in the next Frame.
  void At(uint64_t ms) { match_.clockMs = ms; }
  std::vector<std::string> ResultsCalls(const std::string& name) { return Calls(kMenuStateScoreResults, name); }
  // Reads the text from the movie itself, so it shows what a player would see instead of what was
  // last sent.
  std::string ClockText() {
    flashkit::Value text;
    Full(MovieOf(kMenuStateScoreResults))
        ->View()
        ->GetVariable(&text, (std::string(kResultsClip) + "countdown_clock_mc.timer_txt").c_str());
    return text.GetString();
  }
  UiMenuStateResults& Results() { return static_cast<UiMenuStateResults&>(State(kMenuStateScoreResults)); }
  /// Leaves every menu for the game, as a screen's close does.
  void Leave() {
    // Tests call this between two showings so that the entry code runs again with the changed
    // match data.
    states_.RequestExitAll();
    states_.ExitAllStates();
    states_.Update();
  }
  // Moves the host clock by 33 ms and leaves the session clock where At put it. Two frames in a
  // row therefore see the same time left, which is how the tests prove that something happens
  // once.
  void Frame() {
    host_.nowMs += 33;
    states_.Update();
  }

  FakeUiMatchServices match_;
  ScopedService<UiMatchServices> scoresInForce_{UiMatchServicesSlot(), match_};
  ScriptedProfiles profiles_;
  ScopedService<UiPlayerProfiles> profilesInForce_{UiPlayerProfilesSlot(), profiles_};
  std::string names_[4];
};

TEST_F(ResultsScreensTest, EnteringShowsTheListedPlayersTheGameAndTheLocalPerformance) {
  At(0);
  Show(kMenuStateScoreResults);
  EXPECT_EQ(Results().Tables().Rows().size(), 3u);  // slot 3 is not listed
  // The mode and level names are followed by the 2 rounds played and the 3 rounds needed to win.
  EXPECT_EQ(ResultsCalls("SetGameInfo"), std::vector<std::string>{"Survival Harbour 2 3 false "});
  // Salvage fell during the match: nothing gained.
  EXPECT_EQ(ResultsCalls("SetLocalPlayerPerformance"), std::vector<std::string>{"500 0 4 1 80 0"});
  EXPECT_EQ(ResultsCalls("SetRoundResultTxt"), std::vector<std::string>{"$Result_RoundDefeat"});
  EXPECT_TRUE(ResultsCalls("SetMatchResultTxt").empty());  // the match goes on
  // The level did not rise and there are no accolades, so there is nothing to highlight.
  EXPECT_EQ(ResultsCalls("SetRoundHighlightsVisible"), std::vector<std::string>{"false"});
  EXPECT_EQ(ResultsCalls("SetGameObjectives").size(), 1u);
  char name[16] = {};
  // The index counts from 0 and the displayed number from 1, so index 1 reads "TRIBE 2".
  EXPECT_TRUE(Results().GetTeamName(sizeof name, name, 1));
  EXPECT_STREQ(name, "TRIBE 2");
}

TEST_F(ResultsScreensTest, OutcomeTextsOfWonLostDrawnAndForfeitedMatches) {
  // Kind 0 is a team match and kind 1 an individual one, whose text goes out through
  // SetGameModeTxt. The outcomes are 1 for won, 2 for lost, 3 for drawn and 0 for none.
  struct Case {
    const char* what;
    int32_t kind, rootState, roundOutcome, matchOutcome;
    bool matchOver, localWinner, otherWinner;
    const char* function;
    std::vector<std::string> texts;
  };
  // Several rows set two signals against each other to fix their precedence. Root state 5 turns a
  // lost team match into a victory by forfeit, and another player's winner flag overrides a local
  // round outcome of 1. When no one carries the flag, the individual text follows the round
  // outcome. Without any outcome no text is sent, hence the empty list.
  const Case cases[] = {
      {"team round won", 0, 0, 1, 0, false, false, false, "SetRoundResultTxt", {"$Result_RoundVictory"}},
      {"team round drawn", 0, 0, 3, 0, false, false, false, "SetRoundResultTxt", {"$Result_RoundDraw"}},
      {"team match lost", 0, 0, 2, 2, true, false, false, "SetMatchResultTxt", {"$Result_MatchDefeat"}},
      {"team match drawn", 0, 0, 3, 3, true, false, false, "SetMatchResultTxt", {"$Result_MatchDraw"}},
      {"team forfeit", 0, 5, 2, 2, true, false, false, "SetMatchResultTxt", {"$Result_MatchVictoryByForfeit"}},
      {"no outcome", 0, 0, 0, 0, false, false, false, "SetRoundResultTxt", {}},
      {"individual forfeit", 1, 5, 2, 0, false, true, false, "SetGameModeTxt", {"$Result_MatchVictoryByForfeit"}},
      {"individual local winner", 1, 0, 2, 0, false, true, false, "SetGameModeTxt", {"$Result_MatchVictory"}},
      {"individual other winner", 1, 0, 1, 0, false, false, true, "SetGameModeTxt", {"$Result_ExecutionerWin"}},
      {"individual by round", 1, 0, 3, 0, false, false, false, "SetGameModeTxt", {"$Result_MatchDraw"}},
  };
  for (const Case& c : cases) {
    Leave();
    match_.roundState.rulesKind = c.kind;
    match_.roundState.rootState = c.rootState;
    match_.roundState.matchOver = c.matchOver;
    match_.performance.matchOutcome = c.matchOutcome;
    match_.participants[1].roundOutcome = c.roundOutcome;
    // Slot 1 is the local player and slot 0 stands for any other. The listed bit stays set in both
    // so that neither row drops out.
    match_.participants[1].flags =
        (1u << UiMenuStateResultsBase::kResultsListedFlag) | (c.localWinner ? 1u << ScoreTables::kWinnerFlag : 0u);
    match_.participants[0].flags =
        (1u << UiMenuStateResultsBase::kResultsListedFlag) | (c.otherWinner ? 1u << ScoreTables::kWinnerFlag : 0u);
    Show(kMenuStateScoreResults);
    EXPECT_EQ(ResultsCalls(c.function), c.texts) << c.what;
    // Neighbouring cases use the same function, so a call left over from one would be counted in
    // the next.
    ClearCalls(kMenuStateScoreResults);
  }
}

TEST_F(ResultsScreensTest, TheCountdownChangesOnWholeSecondsStopsTheMusicAndFadesOnce) {
  // The round ends at 30000, so exactly 10 s are left.
  At(20000);
  Show(kMenuStateScoreResults);
  Frame();
  EXPECT_EQ(ClockText(), "10");
  // 9.5 s left shows as 9: the clock drops the fraction.
  At(20500);
  Frame();
  EXPECT_EQ(ClockText(), "9");
  At(26100);  // 3.9 s left: the music stops, once
  Frame();
  Frame();
  EXPECT_EQ(host_.soundStops, std::vector<int32_t>{UiMenuStateResultsBase::kMusicStopReason});
  EXPECT_TRUE(ResultsCalls("FadeOutRoot").empty());
  // 0.4 s left, close enough to the end for the fade. The second frame must not send it again.
  At(29600);
  Frame();
  Frame();
  EXPECT_EQ(ResultsCalls("FadeOutRoot").size(), 1u);
  // The fade also goes to the effects layer, on a channel of its own.
  EXPECT_EQ(GetEffectsLayer().GetFadeTarget(UiMenuStateResultsBase::kResultsFadeChannel),
            UiMenuStateResultsBase::kFadedOut);
  EXPECT_EQ(match_.advances, 0);
  // 10 ms past the end the clock holds at 0 instead of going negative.
  At(kRoundEndMs + 10);
  Frame();
  Frame();
  EXPECT_EQ(ClockText(), "0");
  EXPECT_EQ(match_.advances, 1);  // the round's end is passed once
}

TEST_F(ResultsScreensTest, WithoutACountdownTheMusicStopsAndTheFadeStartsAtOnce) {
  // With no end time there is nothing to count down to, so both actions happen on entry or in the
  // first frames, and no round end is ever passed.
  match_.roundState.roundEndSet = false;
  Show(kMenuStateScoreResults);
  Frame();
  Frame();
  EXPECT_EQ(host_.soundStops.size(), 1u);
  EXPECT_EQ(ResultsCalls("FadeOutRoot").size(), 1u);
  EXPECT_EQ(match_.advances, 0);
}

TEST_F(ResultsScreensTest, TheVotingTeamVotesOnceAndTheCountdownRunsOut) {
  match_.roundState.votePending = true;
  // The vote belongs to one team; equal indices make the local player a voter.
  match_.roundState.voteTeamIndex = 1;
  match_.roundState.localTeamIndex = 1;
  At(9000);  // 21 s left: not yet the vote
  Show(kMenuStateScoreResults);
  Frame();
  EXPECT_EQ(Results().subState, 0);
  // Below the 20 s mark the screen switches to sub-state 1, the vote.
  At(10500);  // 19.5 s left
  Frame();
  ASSERT_EQ(Results().subState, 1);
  Press(kMenuCodeUp);  // swallowed while voting
  match_.roundState.voteOpen = true;
  Frame();
  // The end of the vote in seconds left: opened at 19.5 s and lasting 8 s, it closes at 11.5 s.
  EXPECT_EQ(Results().voteOffset, 19.5f - 8.0f);
  Press(kMenuCodeRight);
  EXPECT_EQ(Results().voteChoice, 1);
  // The second press must not send another vote.
  Press(kMenuCodeSelect);
  Press(kMenuCodeSelect);
  EXPECT_EQ(match_.voteChoices, std::vector<int32_t>{1});
  EXPECT_EQ(ResultsCalls("SetLocalPlayerHasVoted"), std::vector<std::string>{"true"});
  Results().OnSessionEvent(UiMenuStateResults::kVoteCountEvent, nullptr);
  EXPECT_FALSE(Calls(kMenuStateScoreResults, "SetTeamVotes").empty());
  // 10 s left is below the 11.5 s worked out above, so the screen returns to sub-state 0.
  At(20000);  // the vote's seconds are over
  Frame();
  EXPECT_EQ(Results().subState, 0);
  // The vote is still pending and the time is still below 20 s, so just the memory of having voted
  // keeps it from opening again.
  Frame();
  EXPECT_EQ(Results().subState, 0) << "the vote does not open again";
}

TEST_F(ResultsScreensTest, ANonVotingTeamAndMissingFlowEntryNeverVote) {
  match_.roundState.votePending = true;
  match_.roundState.voteTeamIndex = 0;
  match_.roundState.localTeamIndex = 1;
  // 15 s left is well inside the voting time, so the clock is not what holds the vote back.
  At(15000);
  Show(kMenuStateScoreResults);
  Frame();
  EXPECT_EQ(Results().subState, 0);
  Leave();
  // The team now matches, which leaves the absent flow entry as the one reason for not voting.
  match_.roundState.voteTeamIndex = 1;
  match_.flowTimes.present = false;
  Show(kMenuStateScoreResults);
  Frame();
  EXPECT_EQ(Results().subState, 0);
}

TEST_F(ResultsScreensTest, ALevelUpOrAnUnlockSendsTheRoundToTheHighlightsAndBackKeepsTheMusic) {
  struct Case {
    const char* what;
    int32_t levelAtStart;
    std::vector<MatchAccolade> accolades;
    bool pending;
  };
  // The level at the end is 4, so a start at 3 is a gain and a start at 4 is not. An ordinary
  // accolade does not make the highlights pending, but one of the unlock kind does.
  const Case cases[] = {
      {"nothing new", 4, {{0, 2, 50, "Marksman"}}, false},
      {"a level-up", 3, {}, true},
      {"an unlock", 4, {{MatchAccolade::kUnlockKindB, 1, 100, "Unlock"}}, true},
  };
  for (const Case& c : cases) {
    Leave();
    match_.performance.levelAtStart = c.levelAtStart;
    match_.accolades = c.accolades;
    // With 30 s left the highlights are not due yet, so the pending flag can be read before it is
    // acted on.
    At(0);
    Show(kMenuStateScoreResults);
    EXPECT_EQ(Results().highlightsPending, c.pending) << c.what;
    ClearCalls(kMenuStateScoreResults);
  }
  // The last case: with 14 s left (below 15) the highlights come up.
  At(16000);
  Frame();
  // The push asked for during the frame takes effect in this Update.
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kMenuStateRoundHighlights);
  // Taken before going back, so that the later comparison covers the return alone.
  const size_t stops = host_.soundStops.size();
  states_.PopState(true, 0.0f);
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kMenuStateScoreResults);
  EXPECT_EQ(host_.soundStops.size(), stops) << "the music plays on";
  Frame();
  EXPECT_EQ(states_.CurrentId(), kMenuStateScoreResults) << "the highlights are not pushed again";
}

TEST_F(ResultsScreensTest, BackAsksBeforeLeavingForTheMainMenu) {
  Show(kMenuStateScoreResults);
  Press(kMenuCodeBack);
  EXPECT_FALSE(Results().inputAllowed);
  // Calls the answer's handler directly with 0; staying on the screen must release the input held
  // since Back.
  Results().OnExitAnswered(0, 0);
  EXPECT_TRUE(Results().inputAllowed);
}

TEST_F(ResultsScreensTest, LeavingTakesTheExitWarningAwayAndGivesTheInputBack) {
  Show(kMenuStateScoreResults);
  Press(kMenuCodeBack);
  ASSERT_EQ(Notices(), std::vector<std::string>{"Results_ExitToMenuWarning"});
  Press(kMenuCodeBack);
  EXPECT_EQ(Notices().size(), 1u) << "one warning at a time";
  Leave();
  EXPECT_TRUE(Notices().empty());
  // The id is reset along with the notice, so a later visit does not refer to one that is gone.
  EXPECT_EQ(Results().notificationId, UiMenuStateResults::kNoNotification);
  Show(kMenuStateScoreResults);
  EXPECT_TRUE(Results().inputAllowed) << "a warning never answered holds no input back";
}

// The roster entry of image 77 is the local player's character.
class PortraitRoster final : public UiMultiplayerData {
 public:
  PortraitRoster() {
    characters[0].imageId = 76;
    characters[0].imageName = "portrait_other";
    characters[1].imageId = 77;
    characters[1].imageName = "portrait_local";
  }
  // Hands out pointers into its own array, so the roster must outlive every use of them. Null
  // marks the end.
  const RosterCharacter* RosterAt(uint32_t index) override { return index < 2 ? &characters[index] : nullptr; }
  bool FlowEntryAt(uint32_t, FlowKeyValue*) override { return false; }
  RosterCharacter characters[2];
};

TEST_F(ResultsScreensTest, TheLocalPlayersCharacterImageIsAskedForAndLetGoOnExit) {
  // Declared before the scoped service so that it is destroyed after it.
  PortraitRoster roster;
  ScopedService<UiMultiplayerData> rosterInForce{UiMultiplayerDataSlot(), roster};
  AddImages({"portrait_other", "portrait_local"});
  // Image 76 does have a roster entry, so being another player's is the reason it is left out.
  match_.participants[0].characterImageId = 76;  // not local: its row carries no image
  match_.participants[1].characterImageId = 77;
  Show(kMenuStateScoreResults);
  ASSERT_EQ(Results().characterImages.Count(), 1u);
  EXPECT_NE(Results().characterImages.Find("portrait_local"), nullptr);
  Leave();
  EXPECT_EQ(Results().characterImages.Count(), 0u) << "the request is cancelled on exit";
  match_.participants[1].characterImageId = 99;  // no roster entry
  Show(kMenuStateScoreResults);
  EXPECT_EQ(Results().characterImages.Count(), 0u);
}

TEST_F(ResultsScreensTest, TheIndividualResultsPlayTheMusicOfTheOutcome) {
  Show(kMenuStateScoreResultsIndividual);
  // The number played equals the local player's round outcome, 2 for the loss.
  EXPECT_EQ(host_.resultsMusic, std::vector<int32_t>{2});
  match_.participants[1].roundOutcome = 0;
  // The size stays at 1 afterwards because the log still holds the first showing's entry.
  Leave();
  Show(kMenuStateScoreResultsIndividual);
  EXPECT_EQ(host_.resultsMusic.size(), 1u) << "no outcome, no music";
}

TEST_F(ResultsScreensTest, TheGameOverFadesInAndMovesOnToTheFlowsNextState) {
  match_.roundState.sessionState = MatchRoundState::kMatchEndState;
  match_.roundState.matchOver = true;
  match_.flowTimes.nextState = kMenuStateScoreResults;
  // An end time of 5 s with a next state makes the screen move on once less than 5 s are left.
  match_.flowTimes.endTime = 5.0f;
  At(20000);  // 10 s left: the fade waits 10 - 5 - 1 = 4 s
  Show(kMenuStateResultsGameOver);
  auto& over = static_cast<UiMenuStateGameOver&>(State(kMenuStateResultsGameOver));
  EXPECT_NEAR(over.fadeInDelay, 4.0f, 0.05f);  // less the frame that showed it
  EXPECT_EQ(Calls(kMenuStateResultsGameOver, "DrawTeamRoundResults").size(), 1u);
  EXPECT_EQ(Calls(kMenuStateResultsGameOver, "SetNextRoundInTxt"), std::vector<std::string>{"$Result_ReturnLobby"});
  // Taken from the performance's match outcome of 2.
  EXPECT_EQ(Calls(kMenuStateResultsGameOver, "SetMatchResultTxt"), std::vector<std::string>{"$Result_MatchDefeat"});
  EXPECT_EQ(host_.resultsMusic, std::vector<int32_t>{2});
  // Slightly more than the 4 s delay, so the fade has begun.
  RunFor(4.1f);
  EXPECT_EQ(Calls(kMenuStateResultsGameOver, "FadeInBG"), std::vector<std::string>{"1"});
  // 30 - 25.5 = 4.5 s left.
  At(25500);  // below the end time: the next state
  Frame();
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kMenuStateScoreResults);
}

TEST_F(ResultsScreensTest, TheIndividualGameOverSendsAnObjectivePerRow) {
  Show(kMenuStateResultsGameOverIndividual);
  const std::vector<std::string> objectives = Calls(kMenuStateResultsGameOverIndividual, "SetGameObjectives");
  ASSERT_EQ(objectives.size(), 1u);
  // objB and iconB come from the record of team 5, the local player's team, although team 4 holds
  // the highest score.
  EXPECT_EQ(objectives[0], "3 6 0 0 objB iconB");  // local team first, best row first
  EXPECT_TRUE(Calls(kMenuStateResultsGameOverIndividual, "DrawTeamRoundResults").empty());
}

}  // namespace
}  // namespace zyn::test
