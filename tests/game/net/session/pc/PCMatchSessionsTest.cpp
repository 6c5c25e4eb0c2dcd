// The multiplayer screens' match layer over the store-lobby session manager off the network:
// the screens' set-up and discovery words become the manager's parameters and quick match,
// a discovery runs the manager's quick match, found sessions are named and joined, and the
// lobby's team balance reaches the team assignment of the session's mode.

#include "game/net/session/pc/PCMatchSessions.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/statics/Service.h"
#include "game/net/session/machine/NetMatchServices.h"
#include "game/net/session/machine/TeamAssignmentSeam.h"
#include "game/net/session/pc/NetPCSessionManager.h"

namespace {

using zyn::MatchSetupParams;
using zyn::NetSessionParams;
using zyn::QuickMatchCriteria;

// One setup object is converted twice. Ranked, mode 3 and local user 1 are written once, and
// between the conversions the test changes just the search words, the quick match word and the
// link type.
TEST(QuickMatchOfSetup, TheSearchWordsAreTheRandomModeTheKindAndTheSelection) {
  MatchSetupParams setup;
  setup.ranked = true;
  setup.hasGameMode = true;
  setup.gameMode = 3;
  setup.localUser = 1;
  // hasSearchWords is still unset, so the conversion has to supply the defaults itself: search
  // then create, keep the mode, randomMode 0. The link must come out as the store's although the
  // test has written no link type yet.
  const QuickMatchCriteria plain = zyn::QuickMatchOfSetup(setup);
  EXPECT_EQ(plain.kind, QuickMatchCriteria::kKindSearchThenCreate) << "no words: search, then create";
  EXPECT_EQ(plain.modeSelection, QuickMatchCriteria::kKeepMode);
  EXPECT_EQ(plain.randomMode, 0u);
  EXPECT_EQ(plain.params.gameMode, 3u);
  EXPECT_TRUE(plain.params.IsSet(NetSessionParams::kFlagRanked));
  EXPECT_FALSE(plain.params.IsSet(NetSessionParams::kFlagPrivate));
  EXPECT_EQ(plain.params.linkType, NetSessionParams::kLinkStore);
  EXPECT_EQ(plain.params.userIndex, 1);

  // Each word has its own destination: quickMatchWord becomes randomMode, searchWords[0] the kind
  // and searchWords[1] the mode selection. The two array slots carry different constants, and each
  // is checked against its own field, so the order of the slots matters.
  setup.hasSearchWords = true;
  setup.quickMatchWord = 1;
  setup.searchWords[0] = static_cast<int32_t>(QuickMatchCriteria::kKindSearchOnly);
  setup.searchWords[1] = static_cast<int32_t>(QuickMatchCriteria::kRandomWithoutRepetition);
  // The setup and the session parameters have separate link constants, so the link type is
  // translated: system link here must arrive as kLinkLan there.
  setup.linkType = MatchSetupParams::kLinkSystemLink;
  const QuickMatchCriteria worded = zyn::QuickMatchOfSetup(setup);
  EXPECT_EQ(worded.randomMode, 1u);
  EXPECT_EQ(worded.kind, QuickMatchCriteria::kKindSearchOnly);
  EXPECT_EQ(worded.modeSelection, QuickMatchCriteria::kRandomWithoutRepetition);
  EXPECT_EQ(worded.params.linkType, NetSessionParams::kLinkLan);
}

/// A team assignment that would move the player of one number and counts the balances asked.
class MovingOne final : public zyn::ITeamAssignment {
 public:
  int32_t ChooseTeam(int32_t /*alliance*/) override { return 0; }
  bool AcceptsOnTeam(uint8_t /*playerNumber*/, int32_t /*team*/) override { return true; }
  void OnPlayerLeft(int32_t /*team*/) override {}
  void SwapTeams() override {}
  void ShuffleTeams() override {}
  // The count goes through a pointer with no null check, so the maker has to set `balances` before
  // handing the strategy on.
  void OnBalanceRequest() override { ++*balances; }
  // Player 2 is the one who would be moved: WillStay(1) is true and WillStay(2) is false, which
  // lets a test tell this strategy's answer from a default of staying.
  bool WillStay(uint8_t playerNumber) override { return playerNumber != 2; }
  bool IsAutoBalanced() const override { return true; }
  // Points at the maker's counter. The strategy is handed away as a unique_ptr, so a count kept
  // inside it would be out of the test's reach.
  int* balances = nullptr;
};

// Must outlive the strategies it makes, because each of them writes to its counter.
class MovingOneMaker final : public zyn::TeamAssignmentMaker {
 public:
  // Kind and manager are ignored, so a session of whatever mode gets the same strategy. Strategies
  // made by one maker share its counter, and their balance requests add up.
  std::unique_ptr<zyn::ITeamAssignment> Make(zyn::TeamAssignmentKind /*kind*/, zyn::NetSessionManager& /*manager*/) override {
    auto strategy = std::make_unique<MovingOne>();
    strategy->balances = &balances;
    return strategy;
  }
  int balances = 0;
};

/// Every game mode has an entry, so the creator's copy gets a strategy.
class AnyMode final : public zyn::NetMatchServices {
 public:
  // Reports success but leaves `entry` as the caller passed it, so whatever the creator goes on to
  // use are the values the entry already held.
  bool FindMatchMode(uint32_t /*mode*/, zyn::MatchModeEntry& /*entry*/) override { return true; }
  zyn::LobbyTimes GetLobbyTimes() override { return {}; }
  zyn::TrackerState GetTrackerState() override { return zyn::TrackerState::kMainMenu; }
  void SetTrackerState(zyn::TrackerState /*state*/) override {}
  void LeaveLobbyScreen() override {}
  bool MenuAllowsInvitation() override { return true; }
  bool IsNotificationShown() override { return false; }
  int32_t ShowNotification(const char* /*textId*/) override { return -1; }
  void RemoveNotification(int32_t /*id*/) override {}
  void ClearNotifications() override {}
  uint8_t GetLocalUserIndex() override { return 0; }
  void SetOnlineSessionId(const char* /*text*/) override {}
  void CountProfileEvent(zyn::MatchProfileEvent /*event*/) override {}
  int32_t AskYesNo(const char* /*textId*/, zyn::MatchQuestionListener& /*listener*/) override { return -1; }
  void SwitchContentSet(uint32_t /*mode*/, uint32_t /*mountedMask*/) override {}
  bool SetLevelOfMap(uint32_t /*mode*/, uint16_t /*map*/) override { return false; }
  void RequestLevelLoad() override {}
  void SetLevelLoadPending() override {}
  bool IsLevelReady() override { return false; }
  bool IsLocalPlayerReady() override { return false; }
  void UnloadLevel() override {}
  void ResetIntros() override {}
};

// The member order is the set-up order: both fakes exist before they go into their slots, and the
// manager is built after that, with the match layer on top of it. Destruction runs in reverse, so
// the manager goes while the services are still in their slots.
struct MatchSessionsFixture : ::testing::Test {
  MovingOneMaker maker;
  AnyMode modes;
  zyn::ScopedService<zyn::TeamAssignmentMaker> useMaker{zyn::TeamAssignmentMakerSlot(), maker};
  zyn::ScopedService<zyn::NetMatchServices> useModes{zyn::NetMatchServicesSlot(), modes};
  zyn::NetPCSessionManager sessions;
  zyn::PCMatchSessions matches{sessions};
  MatchSessionsFixture() { sessions.Initialize(); }
};

TEST_F(MatchSessionsFixture, FoundSessionsAreNamedAndJoinedWithTheirFailuresShown) {
  NetSessionParams found;
  found.Init(true);
  found.linkType = NetSessionParams::kLinkStore;
  found.lobbyId = 700;
  found.SetSessionName("Harbour");
  // The result is planted in the manager directly, so the naming and joining can be tested without
  // running a search.
  sessions.SetSearchResults({found});
  EXPECT_EQ(matches.FoundSessionCount(), 1u);
  EXPECT_STREQ(matches.FoundSessionName(0), "Harbour");
  // Index 1 is one past the single result. It must give a null name, and the join of the same
  // index below must be refused.
  EXPECT_EQ(matches.FoundSessionName(1), nullptr);
  EXPECT_FALSE(matches.JoinFoundSession(1, 0));
  ASSERT_TRUE(matches.JoinFoundSession(0, 0));
  // No Update has run since the join, so the new state is still pending; the current state would
  // not show it yet.
  EXPECT_EQ(sessions.GetPendingStateId(), zyn::NetPCSessionManager::kStateJoining);
  EXPECT_EQ(sessions.GetSessionParams().lobbyId, 700u);
  // The quiet flag would have to be set for the join to hide its failure, so a join from the
  // screen has to leave it clear.
  EXPECT_FALSE(sessions.GetSessionParams().IsLocalSet(zyn::NetSessionManager::kLocalQuiet)) << "its failure is shown";
}

TEST_F(MatchSessionsFixture, ADiscoveryRunsTheManagersQuickMatchOneAtATime) {
  EXPECT_FALSE(matches.IsDiscoveryRunning());
  MatchSetupParams setup;
  setup.hasGameMode = true;
  setup.gameMode = 3;
  ASSERT_TRUE(matches.StartDiscovery(setup));
  EXPECT_TRUE(matches.IsDiscoveryRunning());
  EXPECT_EQ(matches.DiscoveryStage(), zyn::PCMatchSessions::kStageSearching);
  // The first discovery has not been updated or cancelled, so a second start with the same setup
  // must be refused.
  EXPECT_FALSE(matches.StartDiscovery(setup)) << "one at a time";
  matches.CancelDiscovery();
  // Cancelling is followed by two updates before the check, which gives the manager's state change
  // time to go through; the stage then reads 0 again.
  sessions.Update();
  sessions.Update();
  EXPECT_FALSE(matches.IsDiscoveryRunning());
  EXPECT_EQ(matches.DiscoveryStage(), 0);
}

TEST_F(MatchSessionsFixture, TheLobbysTeamBalanceReachesTheModesStrategyOnTheHost) {
  EXPECT_FALSE(matches.IsAutoBalanceActive()) << "no session: no strategy";
  // Without a strategy the answer falls back to staying. Player 2 is asked on purpose: MovingOne
  // would say false, so true shows that no strategy was consulted.
  EXPECT_TRUE(matches.WillPlayerStay(2));
  matches.RequestTeamBalance();
  // The counter can rise only through a strategy from this maker, so 0 means the request ended
  // without reaching one and without failing.
  EXPECT_EQ(maker.balances, 0);

  MatchSetupParams setup;
  setup.hasGameMode = true;
  setup.gameMode = 3;
  // The strategy is expected as soon as the creation returns, with no Update in between. AnyMode's
  // entry for mode 3 is what lets it be made.
  ASSERT_TRUE(matches.CreateSession(setup, 0));
  EXPECT_TRUE(matches.IsAutoBalanceActive());
  EXPECT_TRUE(matches.WillPlayerStay(1));
  EXPECT_FALSE(matches.WillPlayerStay(2));
  matches.RequestTeamBalance();
  EXPECT_EQ(maker.balances, 1);
}

// A fresh fixture has neither a session nor a network, so the queries must answer with false, an
// unset timer or 0. The two output objects are there to be passed in; their contents are not
// checked.
TEST_F(MatchSessionsFixture, OutsideTheLobbyNothingIsDescribedAndNoTimerRuns) {
  zyn::LobbySession lobby;
  EXPECT_FALSE(matches.DescribeLobby(&lobby));
  EXPECT_FALSE(matches.StartTimer().set);
  zyn::MatchSessionSummary summary;
  EXPECT_FALSE(matches.CurrentSession(&summary)) << "off the network";
  EXPECT_EQ(matches.LobbyPlayerCount(), 0u);
}

}  // namespace
