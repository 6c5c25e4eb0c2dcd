/*
 * Tests the pop-ups that accompany a match search: searching, search results and match found,
 * along with their quick-match variants. A scripted match object holds the session state, the
 * discovery flags and the counters; a test changes it, then delivers a session event or an update
 * and looks at the current state and the movie calls. State changes are queued, so an update of
 * the state stack has to follow before the current state is compared. The final test walks the
 * whole quick-match path from the hub to the lobby.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/MenuLayer.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/multiplayer/UiMenuStateMatchFound.h"
#include "game/ui/menus/multiplayer/UiMenuStateSearchResults.h"
#include "game/ui/menus/multiplayer/UiMenuStateSearching.h"
#include "tests/game/ui/menus/multiplayer/MultiplayerScreensFixture.h"

namespace zyn::test {
namespace {

// What PendingId gives while no state change is queued.
constexpr int32_t kNoPendingState = -1;

class SearchPopupsTest : public MultiplayerScreensFixture {
 protected:
  UiMenuStateSearching& Searching() { return static_cast<UiMenuStateSearching&>(State(kMenuStateSearching)); }
  UiMenuStateMatchFound& Found() { return static_cast<UiMenuStateMatchFound&>(State(kMenuStateMatchFound)); }
  /// The find-match ranking screen with the searching pop-up over it.
  void OpenSearching() {
    // The order builds the stack: closing the pop-up uncovers the ranking screen, which is the
    // state the tests expect afterwards.
    Show(kMenuStateMainMenu);
    Show(kMenuStateFindMatchRanking);
    Show(kMenuStateSearching);
  }
  // Goes to whichever state is current, not necessarily the searching pop-up. The update
  // afterwards carries out a state change that the event queued.
  void Event(uint32_t event) {
    State(states_.CurrentId()).OnSessionEvent(event, nullptr);
    states_.Update();
  }
};

TEST_F(SearchPopupsTest, EnteredWithNothingUnderWayItShowsLoadingAndLeavesUnlessTheSessionIsLeaving) {
  // A session being left is the case in which the pop-up stays open although it has nothing to
  // follow.
  match_.state = UiMatchSessions::kStateLeaving;
  OpenSearching();
  EXPECT_TRUE(Searching().waiting);
  EXPECT_EQ(Calls(kMenuStateSearching, "SetStatusTxt"), std::vector<std::string>({"Loading_Loading"}));
  EXPECT_EQ(Calls(kMenuStateSearching, "SetButtonsVisible"), std::vector<std::string>({"true", "false"}));
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kMenuStateSearching) << "it waits while the session is left";
  match_.state = UiMatchSessions::kStateIdle;
  // Two updates are given: one for the pop-up to see the idle session, another for the state
  // change it then asks for.
  states_.Update();
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kMenuStateFindMatchRanking);
  EXPECT_EQ(match_.inviteSwitch, std::vector<bool>({true})) << "invitations are let in again on exit";
}

// The event mask depends on what is running when the pop-up is entered. Discovery listens to bits
// 21 to 23, an invitation to bits 16 to 18, and a plain creation to bits 12 to 15 plus 18. The
// last two therefore share bit 18, while discovery shares none with them.
TEST_F(SearchPopupsTest, SubscribesByWhatRunsAndShowsAnInvitationsJoin) {
  struct Case {
    bool discovery;
    bool invite;
    uint32_t mask;
    const char* status;
  };
  const Case cases[] = {{true, false, 0xE00000u, "MultiMenu_SearchingFor"},
                        {false, true, 0x70000u, "MultiMenu_JoiningInvite"},
                        {false, false, 0x4F000u, "MultiMenu_Creating"}};
  for (const Case& c : cases) {
    // The pop-up has to be entered afresh for each case, after the flags are set, because the
    // status and the mask are checked as entry leaves them.
    states_.ExitAllStates();
    match_.discoveryRunning = c.discovery;
    match_.inviteTarget = match_.inviteJoinStarts = c.invite;
    // The condition groups as (discovery || invite), so only the third case gets the creating
    // state. With an idle session and nothing else running, the pop-up would close itself.
    match_.state = c.discovery || c.invite ? UiMatchSessions::kStateIdle : UiMatchSessions::kStateCreating;
    OpenSearching();
    EXPECT_EQ(Searching().SessionEventMask(), c.mask) << c.status;
    EXPECT_EQ(Calls(kMenuStateSearching, "SetStatusTxt").back(), c.status);
    EXPECT_EQ(Searching().invitation, c.invite);
    ClearCalls(kMenuStateSearching);
  }
}

TEST_F(SearchPopupsTest, DiscoveryStagesChangeTheStatusAndLoadingHidesTheButtons) {
  match_.discoveryRunning = true;
  Show(kMenuStateMultiplayerHub);
  Show(kMenuStateSearchingQuick);
  ClearCalls(kMenuStateSearchingQuick);
  // Stages 1, 4 and 5 share one text, and every other number outside 2 and 3 leaves the status
  // alone.
  const std::pair<int32_t, const char*> stages[] = {
      {1, "MultiMenu_SearchingFor"}, {2, "MultiMenu_MatchFound"}, {3, "MultiMenu_CreatingLobby"},
      {4, "MultiMenu_SearchingFor"}, {5, "MultiMenu_SearchingFor"}};
  for (const auto& [stage, key] : stages) {
    match_.stage = stage;
    states_.Update();
    // Exactly one write is expected per stage. Going from 4 to 5 keeps the same text yet still
    // writes it, so the trigger is the change of stage and not of text.
    EXPECT_EQ(Calls(kMenuStateSearchingQuick, "SetStatusTxt"), std::vector<std::string>({key})) << stage;
    ClearCalls(kMenuStateSearchingQuick);
  }
  match_.stage = 9;
  states_.Update();
  EXPECT_TRUE(Calls(kMenuStateSearchingQuick, "SetStatusTxt").empty()) << "another stage changes nothing";
  // The stage stays at 9, so the new status comes from the loading flag alone.
  match_.discoveryLoading = true;
  states_.Update();
  EXPECT_EQ(Calls(kMenuStateSearchingQuick, "SetStatusTxt"), std::vector<std::string>({"Loading_Loading"}));
  EXPECT_EQ(Calls(kMenuStateSearchingQuick, "SetButtonsVisible"), std::vector<std::string>({"false"}));
  EXPECT_EQ(Calls(kMenuStateSearchingQuick, "SetTypeTxt"), std::vector<std::string>());
}

TEST_F(SearchPopupsTest, FailuresRaiseTheDiscoveryErrorOnceAndItsDismissalCloses) {
  // A session in creation keeps the pop-up open, so only the events below can close it.
  match_.state = UiMatchSessions::kStateCreating;
  OpenSearching();
  Event(kSessionCreationFailed);
  // The event only prepares the error; the notice appears once the error manager has been updated.
  GetErrorManager()->Update();
  EXPECT_EQ(Notices(), std::vector<std::string>({"Error_Discovery_Failed"}));
  GetErrorManager()->Update();
  EXPECT_EQ(Notices().size(), 1u) << "raised once for the event";
  EXPECT_EQ(states_.CurrentId(), kMenuStateSearching);
  // Closing takes three steps in this order: the message is answered, the error manager passes the
  // dismissal on, and the state stack then performs the pop.
  messages_.Answer(1);
  GetErrorManager()->Update();
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kMenuStateFindMatchRanking);
  // A discovery failure raises the same prepared error.
  Show(kMenuStateSearching);
  Event(kSessionDiscoveryFailed);
  GetErrorManager()->Update();
  EXPECT_EQ(GetErrorManager()->Errors().Count(), 1u) << "one prepared error for every failure";
  EXPECT_EQ(Notices(), std::vector<std::string>({"Error_Discovery_Failed"}));
}

TEST_F(SearchPopupsTest, CancellationsAndLeavingCloseWithoutAMessage) {
  // Each of these events ends the pop-up directly, without going through the error manager, hence
  // the check for no notices.
  for (uint32_t event : {kSessionCreationCancelled, kSessionLeftWithReason, kSessionLeft, kSessionDiscoveryClosed}) {
    match_.state = UiMatchSessions::kStateCreating;
    OpenSearching();
    Event(event);
    EXPECT_EQ(states_.CurrentId(), kMenuStateFindMatchRanking) << std::hex << event;
    EXPECT_TRUE(Notices().empty());
    states_.ExitAllStates();
  }
}

TEST_F(SearchPopupsTest, BackCancelsWhatRunsAndOnlyPopsWhenNothingDoes) {
  struct Case {
    int32_t state;
    bool discovery;
    int cancels;
    int leaves;
    bool pops;
  };
  // Creating and joining leave the session once, a lobby or a session already being left ignores
  // back, and a running discovery is cancelled once. None of the five closes the pop-up on the key
  // itself; the close by button is tried after the loop.
  const Case cases[] = {{UiMatchSessions::kStateCreating, false, 0, 1, false},
                        {UiMatchSessions::kStateJoining, false, 0, 1, false},
                        {UiMatchSessions::kStateLobby, false, 0, 0, false},
                        {UiMatchSessions::kStateLeaving, false, 0, 0, false},
                        {UiMatchSessions::kStateIdle, true, 1, 0, false}};
  for (const Case& c : cases) {
    // Assigned over in place, which sets the counters back to zero for the case.
    match_ = ScriptedMatch();
    match_.state = UiMatchSessions::kStateCreating;  // nothing waits
    OpenSearching();
    // Set only after entry. Opening with an idle or leaving session would put the pop-up into its
    // waiting mode and change what back meets.
    match_.state = c.state;
    match_.discoveryRunning = c.discovery;
    Press(kMenuCodeBack);
    EXPECT_EQ(match_.discoveryCancels, c.cancels) << c.state;
    EXPECT_EQ(match_.cancelOrLeaves, c.leaves) << c.state;
    EXPECT_EQ(states_.CurrentId() != kMenuStateSearching, c.pops) << c.state;
    states_.ExitAllStates();
  }
  match_.state = UiMatchSessions::kStateCreating;
  OpenSearching();
  match_.state = UiMatchSessions::kStateIdle;
  RunFor(0.3f);  // past the change's input lock
  // Presses item 0 of the button grid, the close button, through the movie's mouse event instead
  // of the back key.
  Mouse(MovieOf(kMenuStateSearching), "onmousepress", UiMenuStateSearching::kGridSourceId, 0, "ButtonGrid");
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kMenuStateFindMatchRanking) << "the close button acts as back";
}

TEST_F(SearchPopupsTest, ASearchsEndListsTheFirstTenResultsAndAcceptJoinsTheHighlighted) {
  // Two more than the list shows, so the full count of 12 and the displayed count of 10 can be
  // told apart.
  for (int i = 0; i < 12; ++i) match_.found.push_back("session " + std::to_string(i));
  match_.state = UiMatchSessions::kStateCreating;
  OpenSearching();
  Event(kSessionSearchFound);
  ASSERT_EQ(states_.CurrentId(), kMenuStateSearchResults);
  UiMenuStateBase& results = State(kMenuStateSearchResults);
  EXPECT_EQ(results.navItemCount, 12);
  EXPECT_EQ(Calls(kMenuStateSearchResults, "SetNumResults"), std::vector<std::string>({"10"}));
  const std::vector<std::string> names = Calls(kMenuStateSearchResults, "SetResultName");
  ASSERT_EQ(names.size(), 10u);
  // An index followed by the name; the tenth and last row is index 9.
  EXPECT_EQ(names.back(), "9 session 9");
  EXPECT_EQ(Calls(kMenuStateSearchResults, "RefreshDisplay").size(), 1u);
  // Selects "session 11", which has no row in the list. The selection ranges over the item count
  // of 12.
  results.SetSelectedIndex(11);
  Press(kMenuCodeSelect);
  ASSERT_EQ(match_.joins.size(), 1u);
  EXPECT_EQ(match_.joins[0].first, 11u) << "a result past the ten shown can be joined";
  EXPECT_EQ(states_.CurrentId(), kMenuStateSearchResults) << "the join's events lead on";
}

TEST_F(SearchPopupsTest, AFailedSearchListsNothingAndAcceptDoesNothing) {
  match_.state = UiMatchSessions::kStateCreating;
  OpenSearching();
  // A failed search opens the same results screen as a successful one, with a count of 0. Accept
  // must then not ask for a join, as there is no result to index.
  Event(kSessionSearchFailed);
  ASSERT_EQ(states_.CurrentId(), kMenuStateSearchResults);
  EXPECT_EQ(Calls(kMenuStateSearchResults, "SetNumResults"), std::vector<std::string>({"0"}));
  Press(kMenuCodeSelect);
  EXPECT_TRUE(match_.joins.empty());
  Press(kMenuCodeBack);
  EXPECT_NE(states_.CurrentId(), kMenuStateSearchResults);
}

TEST_F(SearchPopupsTest, MatchFoundCountsFiveSecondsDownThenOpensTheLobby) {
  AddImages({"map_docks"});
  match_.hasSession = true;
  match_.session = {2, true, false, "map_docks"};
  match_.state = UiMatchSessions::kStateLobby;
  Show(kMenuStateSearching);
  ClearCalls(kMenuStateSearching);  // the pop-ups share their panel
  Show(kMenuStateMatchFound);
  EXPECT_EQ(Calls(kMenuStateMatchFound, "SetTypeTxt"), std::vector<std::string>({"MultiMenu_Ranked_DeathMatch"}));
  EXPECT_EQ(Calls(kMenuStateMatchFound, "SetStatusTxt"), std::vector<std::string>({"MultiMenu_MatchFound"}));
  // Stops the test before the pointer is dereferenced on the next line.
  ASSERT_NE(Found().images, nullptr);
  EXPECT_EQ(Found().images->Count(), 1u);
  ClearCalls(kMenuStateMatchFound);
  // Advances the countdown directly, without the state stack, so no state change can be carried
  // out in between.
  Found().Update(0.5f);
  EXPECT_EQ(Calls(kMenuStateMatchFound, "SetCountdownTime"), std::vector<std::string>({"4"}))
      << "whole seconds: 4 while 4.5 remain";
  // 0.5 and 4.5 add up to exactly 5, which ends the countdown and queues the lobby; the stack's
  // update below then enters it.
  Found().Update(4.5f);
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kMenuStateMpLobby);
  EXPECT_EQ(Found().images, nullptr) << "leaving lets the picture go";
}

TEST_F(SearchPopupsTest, MatchFoundHandsOverWhenTheMatchMayStartAndBackCancelsOnlyDuringTheCountdown) {
  match_.hasSession = true;
  match_.state = UiMatchSessions::kStateLobby;
  match_.canStart = true;
  Show(kMenuStateMatchFound);
  // Runs the whole countdown in one step. As the match may start, it is handed over once and no
  // lobby is queued. The pending state is read before the stack is updated, since an update would
  // use it up.
  Found().Update(5.0f);
  EXPECT_EQ(match_.handedToRoot, 1);
  EXPECT_EQ(states_.PendingId(), kNoPendingState);
  match_.beyondLobby = true;
  Found().Update(0.1f);
  EXPECT_EQ(states_.PendingId(), kNoPendingState) << "a match already runs: no lobby";
  Press(kMenuCodeBack);
  EXPECT_EQ(match_.cancelOrLeaves, 0) << "back after the countdown does nothing";
  EXPECT_EQ(states_.CurrentId(), kMenuStateMatchFound);
  // Entering the pop-up again starts a new countdown. After 1 of 5 seconds back still cancels, and
  // it returns to the searching pop-up beneath.
  Show(kMenuStateSearching);
  Show(kMenuStateMatchFound);
  Found().Update(1.0f);
  Press(kMenuCodeBack);
  EXPECT_EQ(match_.cancelOrLeaves, 1);
  EXPECT_TRUE(Found().cancelled);
  EXPECT_EQ(states_.CurrentId(), kMenuStateSearching);
}

TEST_F(SearchPopupsTest, QuickMatchFlowsFromTheHubThroughTheFoundMatchIntoTheLobby) {
  Show(kMenuStateMainMenu);
  Show(kMenuStateMultiplayerHub);
  // Lets the input lock that follows a state change run out; otherwise the accept below would be
  // lost.
  RunFor(0.4f);
  State(kMenuStateMultiplayerHub).SetSelectedIndex(0);
  Press(kMenuCodeSelect);
  ASSERT_EQ(states_.CurrentId(), kMenuStateSearchingQuick);
  EXPECT_EQ(MovieOf(kMenuStateSearchingQuick), hubMovie_) << "the quick pop-up draws in the hub's movie";
  EXPECT_EQ(Calls(kMenuStateSearchingQuick, "SetTypeTxt"), std::vector<std::string>({"MultiMenu_Unranked_QuickMatch"}));
  match_.stage = 2;
  states_.Update();
  EXPECT_EQ(Calls(kMenuStateSearchingQuick, "SetStatusTxt").back(), "MultiMenu_MatchFound");
  // The join's session events (the menu manager's) open the found match.
  match_.discoveryRunning = false;
  // The session is filled in before the push, so that it is there when the found-match pop-up is
  // entered.
  match_.hasSession = true;
  match_.session = {6, false, false, nullptr};
  match_.state = UiMatchSessions::kStateLobby;
  states_.PushState(kMenuStateMatchFoundQuick, 0.0f);
  states_.Update();
  ASSERT_EQ(states_.CurrentId(), kMenuStateMatchFoundQuick);
  // Covers the five-second countdown and leaves 0.2 seconds for the change to the lobby.
  RunFor(5.2f);
  EXPECT_EQ(states_.CurrentId(), kMenuStateMpLobby);
}

}  // namespace
}  // namespace zyn::test
