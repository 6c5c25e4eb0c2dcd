/*
 * Drives the multiplayer lobby screen through entry, the start countdown, the map vote, overlays,
 * hints and backdrops. The constructor scripts a two-player lobby in match_, and a test adjusts
 * that script before opening the screen or between two updates, to stand for changes in the
 * session. Input goes in through Choose, button codes or session events. Results are read from the
 * screen's own fields, from the calls its movie logged and from the requests match_ noted, so logs
 * are cleared right before the step whose calls are to be counted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world/units/UnitActivationManager.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/multiplayer/UiMenuStateLobby.h"
#include "game/ui/menus/multiplayer/UiMenuStatePlayerProfile.h"
#include "tests/game/ui/menus/multiplayer/MultiplayerScreensFixture.h"

namespace zyn::test {
namespace {

class LobbyTest : public MultiplayerScreensFixture {
 protected:
  // Runs after the base constructor has set up the services and before any screen is shown. The
  // state must be kStateLobby, because the fake's DescribeLobby answers false in any other. The
  // host's team 4 equals the fake's default local team, so a team switch shows up as 5.
  LobbyTest() {
    match_.state = UiMatchSessions::kStateLobby;
    match_.lobby.minimumPlayersPresent = true;
    match_.lobby.mapTexts[0] = "Quarry";
    match_.lockSeconds = 10;
    LobbyPlayer host;
    host.name = "Ash";
    host.accountId = 42;
    host.team = 4;
    LobbyPlayer guest;
    guest.name = "Vey";
    guest.accountId = 43;
    guest.team = 5;
    match_.players = {host, guest};
  }
  UiMenuStateLobby& Lobby() { return static_cast<UiMenuStateLobby&>(State(kMenuStateMpLobby)); }
  void Open() {
    Show(kMenuStateMainMenu);
    Show(kMenuStateMpLobby);
  }
  // Accepts an item the way a player would. The sounds are cleared after the highlight moves, so
  // host_.sounds holds only what the accept played. The closing Update applies a state change the
  // item asked for; without it CurrentId could still name the lobby.
  void Choose(int32_t item) {
    Lobby().SetSelectedIndex(item);
    host_.sounds.clear();
    Lobby().OnAccept(0);
    states_.Update();
  }
};

TEST_F(LobbyTest, EntryOutsideTheLobbyStateIsRefused) {
  match_.state = UiMatchSessions::kStateJoining;
  Show(kMenuStateMainMenu);
  Show(kMenuStateMpLobby);
  // The extra update gives a refused entry time to fall back to the main menu before the current
  // state is read.
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kMenuStateMainMenu);
  EXPECT_FALSE(Lobby().hasTimers);
}

TEST_F(LobbyTest, EntryShowsThePlayersAndTheWaitingTexts) {
  Open();
  EXPECT_EQ(Lobby().phase, UiMenuStateLobby::kWaiting);
  EXPECT_EQ(Calls(kMenuStateMpLobby, "SetNumPlayers"), std::vector<std::string>({"2"}));
  EXPECT_EQ(Lobby().navItemCount, 13);
  const std::vector<std::string> setup = Calls(kMenuStateMpLobby, "SetupLobby");
  ASSERT_FALSE(setup.empty());
  EXPECT_EQ(setup.front(), "9 true true true false true") << "the nine flags (the log keeps six values)";
  EXPECT_EQ(Calls(kMenuStateMpLobby, "ShowMap"), std::vector<std::string>({"0 Quarry"}));
  // Drops the calls made on entry, so that the next list holds those of a single update.
  ClearCalls(kMenuStateMpLobby);
  states_.Update();
  EXPECT_EQ(Calls(kMenuStateMpLobby, "DisplayStartTimer"), std::vector<std::string>({"true Lobby_WaitingForPlayers"}));
}

TEST_F(LobbyTest, TheStartCountdownShowsMinutesAndSecondsThenLocksTheLobby) {
  Open();
  // 75.6 seconds count as 75 whole ones, which is 1 minute and 15 seconds, shown as 01:15. That is
  // still above the lock limit of 10, so the phase stays kWaiting.
  match_.timer = {true, false, 75.6};
  ClearCalls(kMenuStateMpLobby);
  states_.Update();
  EXPECT_EQ(Calls(kMenuStateMpLobby, "DisplayStartTimer"),
            std::vector<std::string>({"true Lobby_CountdownMatchStartIn 01:15"}));
  EXPECT_EQ(Lobby().phase, UiMenuStateLobby::kWaiting);
  match_.host = true;
  // 9.5 is below lockSeconds (10), so this update locks the lobby. The request to start is
  // expected with this station as the host.
  match_.timer = {true, false, 9.5};
  states_.Update();
  EXPECT_EQ(Lobby().phase, UiMenuStateLobby::kLocked);
  EXPECT_EQ(match_.lockAndStarts, 1) << "the host tells the lobby state to lock and start";
  // The fake sets lockedBalanced only if RequestTeamBalance came before LockAndStart, so this
  // checks the order of the two calls as well as their presence.
  EXPECT_TRUE(match_.lockedBalanced) << "with even teams";
  // Locked: what changes the player is refused without a sound; ready still sounds.
  for (int32_t item : {UiMenuStateLobby::kCharacterSelection, UiMenuStateLobby::kCharacterProfile,
                       UiMenuStateLobby::kSwitchTeam, UiMenuStateLobby::kLeaderboards}) {
    Choose(item);
    EXPECT_EQ(states_.CurrentId(), kMenuStateMpLobby) << item;
    EXPECT_TRUE(host_.sounds.empty()) << item;
  }
  // Still the starting team: an accepted kSwitchTeam would have made it 5.
  EXPECT_EQ(match_.team, 4);
  Choose(UiMenuStateLobby::kReady);
  // The ready item is heard while locked, but SetLocalReady is not reached, so the flag cannot
  // change during the last seconds.
  EXPECT_EQ(match_.readyChanges, 0);
  EXPECT_EQ(host_.sounds.size(), 1u);
  match_.timer = {};
  states_.Update();
  EXPECT_EQ(Lobby().phase, UiMenuStateLobby::kWaiting) << "the timer gone, the lobby waits again";
}

TEST_F(LobbyTest, APlayerLeavingShowsWhetherTheAutoBalanceWouldMoveOneOfThisStationsPlayers) {
  // Only the first player is owned by this station. The player numbers are what WillPlayerStay
  // compares with movingPlayer, so they must differ for the cases below to tell the two players
  // apart.
  match_.players[0].ownedHere = true;
  match_.players[0].playerNumber = 1;
  match_.players[1].playerNumber = 2;
  Open();
  struct Case {
    bool autoBalance;
    uint8_t moving;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {false, 1, {}},         // no auto-balance: nothing is said
      {true, 1, {"true"}},    // the local player would move
      {true, 2, {"false"}},   // only another station's player would
  };
  for (const Case& c : cases) {
    match_.autoBalance = c.autoBalance;
    match_.movingPlayer = c.moving;
    ClearCalls(kMenuStateMpLobby);
    // With movingPlayer 1, WillPlayerStay(1) is false and the local player would move, giving
    // "true". With 2, player 1 stays and the same call gives "false". The event carries no data
    // here, so the answer has to come from match_.
    Lobby().OnSessionEvent(kSessionPlayerLeft, nullptr);
    EXPECT_EQ(Calls(kMenuStateMpLobby, "setAutoBalanceVisible"), c.expected) << c.autoBalance << " " << int(c.moving);
  }
  ClearCalls(kMenuStateMpLobby);
  Lobby().OnSessionEvent(0x8, nullptr);
  EXPECT_TRUE(Calls(kMenuStateMpLobby, "setAutoBalanceVisible").empty()) << "only a leaving player changes it";
}

TEST_F(LobbyTest, ReadyTogglesAndInviteIsRefusedWhenFull) {
  Open();
  ClearCalls(kMenuStateMpLobby);
  Choose(UiMenuStateLobby::kReady);
  EXPECT_TRUE(match_.ready);
  EXPECT_EQ(Calls(kMenuStateMpLobby, "SetReadyButtonText"), std::vector<std::string>({"$Lobby_PlayerNotReady"}))
      << "chosen from the value before the toggle";
  // The second ready item works on the same flag as the first, so choosing it takes the ready
  // state back.
  Choose(UiMenuStateLobby::kReadyToo);
  EXPECT_FALSE(match_.ready);
  // A full lobby refuses the invite silently: no dialog is asked for and no sound is played.
  // Clearing the flag is enough for the next choice to work, without opening the screen again.
  match_.lobby.full = true;
  Choose(UiMenuStateLobby::kInvite);
  EXPECT_EQ(match_.invites, 0);
  EXPECT_TRUE(host_.sounds.empty());
  match_.lobby.full = false;
  Choose(UiMenuStateLobby::kInvite);
  EXPECT_EQ(match_.invites, 1);
  Choose(UiMenuStateLobby::kSwitchTeam);
  EXPECT_EQ(match_.team, 5);
}

TEST_F(LobbyTest, TheMapVoteTakesOneVoteAndClosesTheMaps) {
  match_.lobby.mapVote = true;
  // Removes the single map the constructor set. The vote's two maps are in slots 2 and 3 instead.
  match_.lobby.mapTexts[0] = nullptr;
  match_.lobby.mapTexts[2] = "Docks";
  match_.lobby.mapTexts[3] = "Quarry";
  Open();
  EXPECT_EQ(Lobby().phase, UiMenuStateLobby::kVoteOpen);
  EXPECT_EQ(Lobby().region, UiMenuStateLobby::kMapRegion);
  Choose(UiMenuStateLobby::kSecondMap);
  // The vote carries the map's place among the two choices, 1 for the second, and not its slot in
  // mapTexts.
  EXPECT_EQ(match_.votes, std::vector<int32_t>({1}));
  EXPECT_TRUE(Lobby().voted);
  EXPECT_EQ(Lobby().region, UiMenuStateLobby::kMenuRegion) << "the highlight moves to the menu";
  // The first vote already closed the maps, so this choice must not reach VoteForMap; the list
  // keeps its single entry.
  Choose(UiMenuStateLobby::kFirstMap);
  EXPECT_EQ(match_.votes.size(), 1u) << "the maps are no longer open";
  match_.voteTimer = {true, false, 7.4};
  // The first update with a running vote timer moves the phase to kVoteCountdown. The log is
  // cleared after it, so the second update alone accounts for the one timer call, with 7.4 shown
  // as 7.
  states_.Update();
  EXPECT_EQ(Lobby().phase, UiMenuStateLobby::kVoteCountdown);
  ClearCalls(kMenuStateMpLobby);
  states_.Update();
  EXPECT_EQ(Calls(kMenuStateMpLobby, "DisplayMapVoteTimer"), std::vector<std::string>({"7 true"}));
}

TEST_F(LobbyTest, OverlaysLeaveTheLobbyEnteredAndTheLeavePromptGoesToSearching) {
  Open();
  Choose(UiMenuStateLobby::kMatchOptions);
  ASSERT_EQ(states_.CurrentId(), kMenuStateMatchOptions);
  // Timers that are still held show that the overlay was put over the lobby without leaving it, so
  // going back does not have to enter it again.
  EXPECT_TRUE(Lobby().hasTimers) << "the lobby stays entered underneath";
  State(kMenuStateMatchOptions).OnButtonDown(kMenuCodeBack, 0);
  states_.Update();
  ASSERT_EQ(states_.CurrentId(), kMenuStateMpLobby);
  // Player rows follow kFirstPlayer in list order, so + 1 is the guest, whose account number 43
  // must reach the profile screen.
  Choose(UiMenuStateLobby::kFirstPlayer + 1);
  ASSERT_EQ(states_.CurrentId(), kMenuStatePlayerProfile);
  EXPECT_EQ(static_cast<UiMenuStatePlayerProfile&>(State(kMenuStatePlayerProfile)).accountId, 43u);
  states_.PopState(true, 0.0f);
  states_.Update();
  ASSERT_EQ(states_.CurrentId(), kMenuStateMpLobby);
  // Back does not leave at once. It raises the prompt and turns input off until the prompt is
  // answered.
  Lobby().OnButtonDown(kMenuCodeBack, 0);
  EXPECT_EQ(Notices(), std::vector<std::string>({"Lobby_Leave"}));
  EXPECT_FALSE(Lobby().inputReady);
  // The answer runs the whole way out: one CancelOrLeave, the voice stopped, the searching screen
  // current and input on again.
  messages_.Answer(1);
  EXPECT_EQ(match_.cancelOrLeaves, 1);
  EXPECT_EQ(states_.CurrentId(), kMenuStateSearching);
  EXPECT_EQ(match_.voiceStops, 1);
  EXPECT_TRUE(Lobby().inputReady);
}

TEST_F(LobbyTest, HintsCycleVoiceStatesShowOnlineAndTheMapPicturesAreAskedFor) {
  // The picture is put in the file system before the lobby opens, since the request for it is made
  // on entry.
  AddImages({"map_quarry"});
  match_.lobby.mapImages[0] = "map_quarry";
  match_.lobby.mapImageNumbers[0] = 31;
  match_.hints = {"Stay together", "Revive often"};
  online_.onlineConnected = true;
  Open();
  EXPECT_EQ(Calls(kMenuStateMpLobby, "SetMapImageResource"), std::vector<std::string>({"31 0"}));
  ASSERT_NE(Lobby().images, nullptr);
  EXPECT_EQ(Lobby().images->Count(), 1u);
  ClearCalls(kMenuStateMpLobby);
  Lobby().Update(0.5f);
  EXPECT_TRUE(Calls(kMenuStateMpLobby, "UpdateHint").empty()) << "the first hint comes after a second";
  // Each pair is the player's index and voice state. The fake answers index + 1, so a mixed-up
  // index would show.
  EXPECT_EQ(Calls(kMenuStateMpLobby, "SetPlayerVoiceState"), std::vector<std::string>({"0 1", "1 2"}));
  // The times add up to 1.1 seconds, past the first second, so the first hint appears. Each
  // further 4.0 is the fake's full hint time and brings the next one, and the third hint wraps to
  // the start of the two.
  Lobby().Update(0.6f);
  Lobby().Update(4.0f);
  Lobby().Update(4.0f);
  EXPECT_EQ(Calls(kMenuStateMpLobby, "UpdateHint"),
            std::vector<std::string>({"Stay together", "Revive often", "Stay together"}));
  states_.ExitAllStates();
  Show(kMenuStateMpLeaderboards);
  EXPECT_EQ(Lobby().images, nullptr) << "leaving lets the map pictures go";
}

TEST_F(LobbyTest, TheSetUpChoosesTheBackdropOfTheModeAndTheLobbySwitchesItsPart) {
  match_.session.gameMode = 10;
  Show(kMenuStateMainMenu);
  Show(kMenuStateMultiplayerHub);
  Show(kMenuStateFindMatchMode);
  EXPECT_EQ(Lobby().backdropIndex, 0) << "cry for help";
  // Empties the shared manager, so that the count below holds only what the lobby's entry queued.
  GetUnitActivationManager().Reset();
  Show(kMenuStateMpLobby);
  EXPECT_EQ(Lobby().activeBackdropPart, 0);
  EXPECT_EQ(GetUnitActivationManager().PendingCommandCount(), 1u) << "the part is activated";
  // The fake answers with a part equal to the backdrop's index, so index 2 must become part 2. The
  // switch adds two commands to the one already pending, which makes 3.
  Lobby().SetBackdropForGameMode(2);
  Lobby().SwitchBackdrop();
  EXPECT_EQ(Lobby().activeBackdropPart, 2);
  EXPECT_EQ(GetUnitActivationManager().PendingCommandCount(), 3u) << "the old part goes, the new one comes";
  // The manager outlives the test, so the commands left in it are dropped for the tests that
  // follow.
  GetUnitActivationManager().Reset();
}

}  // namespace
}  // namespace zyn::test
