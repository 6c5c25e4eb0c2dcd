/*
 * Drives the status screens through the menu state machine and compares the calls their movie
 * receives with expected strings. The fixture puts a fake match service and scripted profiles in
 * force, fills the match with eight players and scripts what the panel answers about its
 * selection. A test then opens the competitive screen, sends session events, key codes or mouse
 * events, and reads the recorded calls. ClearCalls separates the calls of one step from those
 * before it. The table strings checked here stop after six values, so they cover just the start of
 * a longer list.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/ui/MenuLayer.h"
#include "game/ui/UiMatchServices.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/scores/UiMenuStateStatus.h"
#include "tests/game/ui/menus/multiplayer/MultiplayerScreensFixture.h"
#include "tests/game/ui/menus/multiplayer/ScriptedProfiles.h"

namespace zyn::test {
namespace {

constexpr int32_t kSurvivorTeam = 4, kScavengerTeam = 5;
constexpr uint8_t kLocalSlot = 1;

// The status screens over movie 75 and a session of eight players in two teams; the panel has
// the local player's row (slot 1, row 1) selected.
class StatusScreensTest : public MultiplayerScreensFixture {
 protected:
  StatusScreensTest() {
    match_.online = true;
    match_.mode = 3;
    match_.team = kScavengerTeam;
    match_.teamRecords = {{kSurvivorTeam, 0, 30, 50, 0.6f, 0, "objA", "iconA", "sideA1", "sideA2"},
                          {kScavengerTeam, 1, 20, 50, 0.4f, 0, "objB", "iconB", "sideB1", "sideB2"}};
    // Scores fall from 100 to 93 as the slot rises, so at first a player's row index equals the
    // slot.
    for (uint8_t slot = 0; slot < 8; ++slot) Join(slot, slot % 2 == 0 ? kSurvivorTeam : kScavengerTeam, 100 - slot);
  }
  // Can be called while the screen is open: the participant is added to match_, but the screen is
  // told by a separate Event.
  void Join(uint8_t slot, int32_t team, int32_t score) {
    names_[slot] = "player " + std::to_string(slot);
    ScoreParticipant p;
    p.slot = slot;
    p.userId = 1000 + slot;
    p.team = team;
    p.name = names_[slot].c_str();
    p.score = score;
    p.sessionState = 9;
    p.ownedHere = slot == kLocalSlot;
    match_.participants.push_back(p);
  }
  // The reference points into the participants vector, so a later Join may invalidate it. An
  // unknown slot fails the test and yields the first participant, which lets the test run on
  // without a bad reference.
  ScoreParticipant& Participant(uint8_t slot) {
    for (ScoreParticipant& p : match_.participants)
      if (p.slot == slot) return p;
    ADD_FAILURE() << "no slot " << int{slot};
    return match_.participants.front();
  }
  // Scripts the return value of a function in the competitive clip. It goes through the movie's
  // view, so the screen must have been shown first, as OpenStatus does.
  void Answer(const char* function, double value) {
    const std::string path = std::string("_root.State_StatusCompetitive_mc.") + function;
    Full(MovieOf(kMenuStateStatusCompetitive))->View()->SetAnswer(path.c_str(), flashkit::Value(value));
  }
  void OpenStatus() {
    Show(kMenuStateStatusCompetitive);
    Answer("GetSelectedPlayerID", kLocalSlot);
    Answer("GetSelectedRowIndex", 1);
  }
  void Event(uint32_t event, uint8_t slot) {
    State(kMenuStateStatusCompetitive).OnSessionEvent(event, const_cast<PlayerInfo*>(match_.InfoOfSlot(slot)));
  }
  std::vector<std::string> StatusCalls(const std::string& name) { return Calls(kMenuStateStatusCompetitive, name); }
  const UiMenuStateStatusBase& Status() {
    return static_cast<const UiMenuStateStatusBase&>(State(kMenuStateStatusCompetitive));
  }

  // Each fake is declared before the ScopedService that puts it in force. Members are destroyed in
  // reverse order, so the service is withdrawn before its fake goes away.
  FakeUiMatchServices match_;
  ScopedService<UiMatchServices> scoresInForce_{UiMatchServicesSlot(), match_};
  ScriptedProfiles profiles_;
  ScopedService<UiPlayerProfiles> profilesInForce_{UiPlayerProfilesSlot(), profiles_};
  // A fixed array with an entry for each uint8_t slot: a late Join moves no string, and the
  // c_str() pointers held by earlier participants stay valid.
  std::string names_[256];
};

TEST_F(StatusScreensTest, EveryStatusKindIsAScoreboardOfItsOwnClip) {
  for (int32_t id : {kMenuStateStatusCompetitive, kMenuStateStatusIndividual, kMenuStateStatusCoop})
    EXPECT_NE(dynamic_cast<UiMenuStateStatusBase*>(&State(id)), nullptr) << id;
  EXPECT_STREQ(State(kMenuStateStatusCoop).panelClip, "State_StatusCoop_mc");
}

TEST_F(StatusScreensTest, EnteringQuietsTheInputAndSendsTheTablesLocalTeamFirst) {
  Show(kMenuStateStatusCompetitive);
  EXPECT_EQ(game_.inputHolds, 1);
  const std::vector<std::string> teams = StatusCalls("SetTeamInfo");
  ASSERT_EQ(teams.size(), 1u);
  // Two teams and no rounds, then team 5 with the name given to the local side.
  EXPECT_EQ(teams[0], "2 0 5 Multiplayer_YourTeam 0 0");
  const std::vector<std::string> players = StatusCalls("SetTeamPlayerInfo");
  ASSERT_EQ(players.size(), 1u);
  EXPECT_EQ(players[0], "8 19 0 4 1 player 0");  // the best score first, rank 1
  EXPECT_EQ(StatusCalls("SetGameObjectives"), std::vector<std::string>{"2 6 1 5 objB iconB"});
  EXPECT_EQ(StatusCalls("BuildUIResults").size(), 1u);
  EXPECT_TRUE(StatusCalls("SetHeaders").empty());  // only mode 2 has its own headers
}

TEST_F(StatusScreensTest, TheTallyModeSendsItsHeaders) {
  // Set before Show, because the headers are sent while the screen is entered.
  match_.mode = 2;
  Show(kMenuStateStatusCompetitive);
  EXPECT_EQ(StatusCalls("SetHeaders"), std::vector<std::string>{"Results_Kills Results_KillAssist"});
}

TEST_F(StatusScreensTest, PlayersLeavingJoiningAndChangingKeepTheTableCurrent) {
  OpenStatus();
  ClearCalls(kMenuStateStatusCompetitive);
  Answer("GetSelectedRowIndex", 2);
  Event(UiMenuStateScoreMenuBase::kPlayerLeftEvent, 0);
  EXPECT_EQ(StatusCalls("RemoveTeamPlayerInfo"), std::vector<std::string>{"0"});
  // Pairs of slot and new rank: with slot 0 gone, slot 1 is first, slot 2 second and slot 3 third.
  // Slot 0 is still listed in match_, so it is the event that takes the row away.
  EXPECT_EQ(StatusCalls("SetUpdatedTeamPlayerPositions"), std::vector<std::string>{"1 1 2 2 3 3"});
  EXPECT_EQ(Status().Tables().Rows().size(), 7u);
  EXPECT_EQ(Status().selectedIndex, 2);  // the row index the panel reports

  ClearCalls(kMenuStateStatusCompetitive);
  Join(20, kSurvivorTeam, 500);
  Event(UiMenuStateScoreMenuBase::kPlayerInfoCreatedEvent, 20);
  // Slot 20, team 4, rank 1 and the name: 500 points beat the 99 of slot 1.
  EXPECT_EQ(StatusCalls("SetNewTeamPlayerInfo"), std::vector<std::string>{"20 4 1 player 20 0 0"});
  EXPECT_EQ(Status().Tables().Rows().front().slot, 20);

  ClearCalls(kMenuStateStatusCompetitive);
  Participant(3).team = kSurvivorTeam;  // changes team while the table shows
  Participant(3).score = 1000;
  Event(UiMenuStateScoreMenuBase::kPlayerInfoChangedEvent, 3);
  // Slot 3 rises to rank 1, as its 1000 points now beat the 500 of slot 20.
  EXPECT_EQ(StatusCalls("SetUpdatedTeamPlayerInfo"), std::vector<std::string>{"3 1 0 0 0 0"});
  // Index, score and limit of each team, the local team's record (index 1) ahead of index 0.
  EXPECT_EQ(StatusCalls("UpdateTeamScore"), std::vector<std::string>{"1 20 50 0 30 50"});
  EXPECT_EQ(Status().Tables().FindRow(3)->team, kSurvivorTeam);

  ClearCalls(kMenuStateStatusCompetitive);
  Join(21, kScavengerTeam, 1);
  // Join appends, so back() is slot 21.
  match_.participants.back().sessionState = 8;  // still loading: not shown yet
  Event(UiMenuStateScoreMenuBase::kPlayerInfoCreatedEvent, 21);
  Event(UiMenuStateScoreMenuBase::kPlayerLeftEvent, 99);  // nobody's info: ignored
  State(kMenuStateStatusCompetitive).OnSessionEvent(UiMenuStateScoreMenuBase::kPlayerLeftEvent, nullptr);
  EXPECT_TRUE(StatusCalls("SetNewTeamPlayerInfo").empty());
  EXPECT_TRUE(StatusCalls("RemoveTeamPlayerInfo").empty());
}

TEST_F(StatusScreensTest, TheLocalRowHidesTheMuteButtonAndIsNeverMuted) {
  OpenStatus();
  ClearCalls(kMenuStateStatusCompetitive);
  Press(UiMenuStateStatusBase::kMuteCode);
  EXPECT_TRUE(profiles_.muted.empty());
  EXPECT_EQ(StatusCalls("SetMuteVisible"), std::vector<std::string>{"false"});

  // Slot 4 is user 1004, someone other than the local player, so the same code now mutes and the
  // button offers the opposite. The press on the voice icon below undoes it.
  Answer("GetSelectedPlayerID", 4);
  ClearCalls(kMenuStateStatusCompetitive);
  Press(UiMenuStateStatusBase::kMuteCode);
  EXPECT_EQ(profiles_.muted.count(1004), 1u);
  EXPECT_EQ(StatusCalls("SetMuteText"), std::vector<std::string>{"$PlayerProfile_Unmute"});
  Mouse(MovieOf(kMenuStateStatusCompetitive), "onmousepress", 0, 4, "voiceicon");
  EXPECT_TRUE(profiles_.muted.empty());
}

TEST_F(StatusScreensTest, TheGridClosesAndItsRollOverMovesTheLegend) {
  OpenStatus();
  ClearCalls(kMenuStateStatusCompetitive);
  Mouse(MovieOf(kMenuStateStatusCompetitive), "onmouserollover", 0, 3, "ButtonGrid");
  EXPECT_EQ(StatusCalls("SetLegendSelection"), std::vector<std::string>{"3"});
  Mouse(MovieOf(kMenuStateStatusCompetitive), "onmousepress", 0, 5, "playerrow");
  // The page is that of the player the panel reports as selected, slot 1, and not of the 5 carried
  // by the mouse event.
  EXPECT_EQ(profiles_.pages, std::vector<uint64_t>{1000 + kLocalSlot});
  Mouse(MovieOf(kMenuStateStatusCompetitive), "onmousepress", 0, 0, "ButtonGrid");
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), -1);
}

TEST_F(StatusScreensTest, SelectOpensTheStorePageAndTheCloseCodesGoBackToTheGame) {
  for (int32_t code : {kMenuCodeBack, UiMenuStateStatusBase::kCloseCodeA, UiMenuStateStatusBase::kCloseCodeB,
                       UiMenuStateStatusBase::kCloseCodeC}) {
    OpenStatus();
    // Repeated in each pass, because OpenStatus sets the selection back to the local slot.
    Answer("GetSelectedPlayerID", 6);
    Press(kMenuCodeSelect);
    EXPECT_EQ(profiles_.pages.back(), 1006u);
    // Restores add up over the four passes, so each close is measured against the count just
    // before it.
    const int restores = game_.inputRestores;
    Press(code);
    EXPECT_EQ(states_.CurrentId(), -1) << code;
    EXPECT_EQ(game_.inputRestores, restores + 1) << code;
  }
}

TEST_F(StatusScreensTest, LeftAnyOtherWayTheInputActionsComeBackOnce) {
  OpenStatus();
  states_.RequestExitAll();
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), -1);
  EXPECT_EQ(game_.inputRestores, 1);
  // Entering another menu afterwards must not restore a second time, so the count stays at 1.
  Show(kMenuStateMainMenu);
  EXPECT_EQ(game_.inputRestores, 1);
}

TEST_F(StatusScreensTest, VoiceStatesGoEveryFrameWhileOnline) {
  OpenStatus();
  ClearCalls(kMenuStateStatusCompetitive);
  RunFor(0.05f);
  const std::vector<std::string> voices = StatusCalls("SetPlayerVoiceState");
  ASSERT_GE(voices.size(), 8u);
  // The third row is slot 2, user 1002, and 1002 % 3 is 0, so the call reads "2 0".
  EXPECT_EQ(voices[2], "2 " + std::to_string(1002 % 3));
  match_.networkOnline = false;
  ClearCalls(kMenuStateStatusCompetitive);
  RunFor(0.05f);
  EXPECT_TRUE(StatusCalls("SetPlayerVoiceState").empty());
}

TEST_F(StatusScreensTest, TeamNamesOfTheTwelveTypesAndNoneOutside) {
  auto& screen = static_cast<UiMenuStateStatusBase&>(State(kMenuStateStatusCompetitive));
  char buffer[32] = "kept";
  struct Case {
    int32_t type;
    const char* name;
  };
  // Types 1 and 12 are the ends of the named range. 0 and 13 lie just outside and still return
  // true, with the placeholder as their text.
  for (const Case& c : {Case{1, "Team A"}, Case{4, "Survivors"}, Case{12, "Aggressive Animals"}, Case{0, "None ???"},
                        Case{13, "None ???"}}) {
    EXPECT_TRUE(screen.GetTeamName(sizeof buffer, buffer, c.type));
    EXPECT_STREQ(buffer, c.name);
  }
  // The buffer holds the last case's name by now, so it is reset to show that a refused call
  // writes nothing.
  std::strcpy(buffer, "kept");
  EXPECT_FALSE(screen.GetTeamName(6, buffer, 1));  // "Team A" needs 7 bytes
  EXPECT_STREQ(buffer, "kept");
}

}  // namespace
}  // namespace zyn::test
