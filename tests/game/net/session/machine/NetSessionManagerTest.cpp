// The game's session manager off the network: the join check's answers, which states let a
// session be created, joined or given new parameters, the game mode's strategy, the state
// table's names, the Leaving state's only ways out and its message-free return to Idle,
// the invitation controller's holding, dropping and taking of invitations, and quick
// match over the manager.

#include "game/net/session/machine/NetSessionManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/callbacks/Callback.h"
#include "engine/cinematic/MovieLayer.h"
#include "engine/core/statics/Service.h"
#include "engine/fx/EffectsLayer.h"
#include "engine/fx/LeastEffectsLayer.h"
#include "game/net/session/JoinFailure.h"
#include "game/net/session/machine/JoinCheck.h"
#include "game/net/session/machine/LevelStates.h"
#include "game/net/session/machine/NetInviteController.h"
#include "game/net/session/machine/NetMatchServices.h"
#include "game/net/session/machine/NetSessionState_SessionJoin.h"
#include "game/net/session/machine/NetSessionState_Lobby.h"
#include "game/net/session/machine/NetSessionStates.h"
#include "game/net/session/machine/SearchFilters.h"
#include "game/net/player/TeamChangeRequests.h"
#include "game/net/session/SessionEvent.h"
#include "game/net/session/machine/StrategyTeamAssignment.h"
#include "game/net/session/machine/TeamAssignmentSeam.h"
#include "game/net/session/machine/TeamAssignmentSessionOverManager.h"
#include "game/net/session/matching/NetSessionDiscoveryProtocol.h"

namespace machine_test {
namespace {

using zyn::NetSessionManager;
using zyn::NetSessionParams;

TEST(JoinCheck, AnswersByClosingBusyLeavingAndRankedProgress) {
  struct Case {
    zyn::JoinFacts facts;
    uint32_t expected;
  };
  // In order the facts are: in a session, closing, migrating, current state, ranked, and a last
  // one that matters only for ranked sessions. A ranked session at state 6 is refused only with
  // that last fact set; at 7 and 9 it is refused without it, and at 12 it is open again.
  const Case cases[] = {
      {{true, false, false, 6, false, false}, zyn::kJoinReasonSuccess},
      {{true, true, false, 6, false, false}, zyn::kJoinReasonSessionLost},
      {{false, true, false, 6, false, false}, zyn::kJoinReasonSuccess},  // closing only counts in a session
      {{true, false, true, 6, false, false}, zyn::kJoinReasonMigrationInProgress},
      {{true, false, false, 15, false, false}, zyn::kJoinReasonSessionLost},
      {{true, false, false, 7, true, false}, zyn::kJoinReasonRankedMatchInProgress},
      {{true, false, false, 9, true, false}, zyn::kJoinReasonRankedMatchInProgress},
      {{true, false, false, 6, true, true}, zyn::kJoinReasonRankedMatchInProgress},
      {{true, false, false, 12, true, false}, zyn::kJoinReasonSuccess},
      {{true, false, false, 9, false, true}, zyn::kJoinReasonSuccess},  // unranked: anyone may join
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zyn::EvaluateJoin(c.facts), c.expected) << "state " << c.facts.currentState;
  }
}

/// Keeps every player where she is, on team 0.
class KeepTeams final : public zyn::ITeamAssignment {
 public:
  int32_t ChooseTeam(int32_t /*alliance*/) override { return 0; }
  bool AcceptsOnTeam(uint8_t /*playerNumber*/, int32_t /*team*/) override { return true; }
  void OnPlayerLeft(int32_t /*team*/) override {}
  void SwapTeams() override {}
  void ShuffleTeams() override {}
  void OnBalanceRequest() override {}
  bool WillStay(uint8_t /*playerNumber*/) override { return true; }
  bool IsAutoBalanced() const override { return false; }
};

/// Counts the strategies made, of which kind.
class RecordingMaker final : public zyn::TeamAssignmentMaker {
 public:
  // The kind is noted before the strategy is made, and the caller owns the result. The manager is
  // not kept, so these strategies cannot depend on its parameters.
  std::unique_ptr<zyn::ITeamAssignment> Make(zyn::TeamAssignmentKind kind, NetSessionManager& /*manager*/) override {
    kinds.push_back(kind);
    return std::make_unique<KeepTeams>();
  }
  // Kinds in the order they were asked for; the size tells whether a strategy was made again or
  // the old one kept.
  std::vector<zyn::TeamAssignmentKind> kinds;
};

/// A mode entry of the test's strategy kind for every mode.
class ModeServices final : public zyn::NetMatchServices {
 public:
  // Answers true whatever the mode and writes just the strategy kind, so the other fields of the
  // entry keep what the caller put there.
  bool FindMatchMode(uint32_t /*mode*/, zyn::MatchModeEntry& entry) override {
    entry.strategyKind = strategyKind;
    return true;
  }
  zyn::LobbyTimes GetLobbyTimes() override { return {}; }
  zyn::TrackerState GetTrackerState() override { return tracker; }
  // Keeps the history as well as the current value, so a test can check how often a state was set.
  // Tests that assign tracker directly leave no trace in the history.
  void SetTrackerState(zyn::TrackerState state) override {
    trackerStates.push_back(state);
    tracker = state;
  }
  void LeaveLobbyScreen() override {}
  bool MenuAllowsInvitation() override { return true; }
  bool IsNotificationShown() override { return false; }
  // Each notification gets the same id, 1, so ids cannot tell two of them apart; the texts can.
  int32_t ShowNotification(const char* textId) override {
    notifications.push_back(textId);
    return 1;
  }
  void RemoveNotification(int32_t /*id*/) override {}
  void ClearNotifications() override {}
  uint8_t GetLocalUserIndex() override { return 0; }
  void SetOnlineSessionId(const char* text) override { sessionId = text; }
  void CountProfileEvent(zyn::MatchProfileEvent /*event*/) override {}
  // When questions are switched off nothing is recorded and no listener is kept, as if there were
  // no screen to ask on. Otherwise the test plays the player by calling OnAnswered on the
  // remembered listener.
  int32_t AskYesNo(const char* textId, zyn::MatchQuestionListener& listener) override {
    if (!questionsShown) return zyn::NetMatchServices::kNotShown;
    questions.push_back(textId);
    question = &listener;
    return 7;
  }
  // Mode 3 with mask 2 is logged as "content3/2 ". The trailing space separates entries, so tests
  // must expect it too.
  void SwitchContentSet(uint32_t mode, uint32_t mountedMask) override {
    calls += "content" + std::to_string(mode) + "/" + std::to_string(mountedMask) + " ";
  }
  bool SetLevelOfMap(uint32_t /*mode*/, uint16_t map) override {
    calls += "level" + std::to_string(map) + " ";
    return true;
  }
  void RequestLevelLoad() override { calls += "load "; }
  void SetLevelLoadPending() override { calls += "pending "; }
  // False unless a test sets it, so a level load that has been asked for does not count as
  // finished by itself.
  bool IsLevelReady() override { return levelReady; }
  bool IsLocalPlayerReady() override { return true; }
  void UnloadLevel() override { calls += "unload "; }
  void ResetIntros() override { calls += "intros "; }
  zyn::TrackerState tracker = zyn::TrackerState::kMainMenu;
  // The shell calls share one log, so a single string comparison checks which were made, how often
  // and in what order.
  std::string calls;
  bool levelReady = false;
  // The default 0 selects order of arrival, as the strategy kind test shows.
  uint32_t strategyKind = 0;
  std::vector<zyn::TrackerState> trackerStates;
  std::vector<std::string> notifications;
  std::string sessionId;
  bool questionsShown = true;
  std::vector<std::string> questions;
  // Not owned, and not reset between questions, so it is meaningful only after a question was
  // recorded.
  zyn::MatchQuestionListener* question = nullptr;
};

// Declaration order matters: the maker and services exist before they are put in their slots, and
// the manager comes last. It therefore starts with both slots filled and is destroyed first, while
// they are still in place.
struct ManagerFixture : ::testing::Test {
  // The game's own maker. It is not installed by default; tests that want real strategies call it
  // directly or put it in the slot over the recording one.
  zyn::StrategyTeamAssignmentMaker games;
  RecordingMaker maker;
  ModeServices services;
  zyn::ScopedService<zyn::TeamAssignmentMaker> useMaker{zyn::TeamAssignmentMakerSlot(), maker};
  zyn::ScopedService<zyn::NetMatchServices> useServices{zyn::NetMatchServicesSlot(), services};
  NetSessionManager manager;
  ManagerFixture() { manager.Initialize(); }

  /// Moves the manager to the state (applied at once by the next update).
  void GoTo(uint16_t state) {
    // The first request follows the normal rules, and the current state may refuse it. The pending
    // state is compared instead of the return value, because RequestState can answer true for a
    // refused target. Only then is the request forced and repeated.
    manager.RequestState(state, 0);
    if (manager.GetPendingStateId() != state) {
      manager.ForceNextRequest();
      manager.RequestState(state, 0);
    }
    // One update both enters the new state and gives it its first step, so a state that finishes
    // at once already has its successor pending when this returns.
    manager.Update();
  }
  // Tests use the result as the copy of the station that created the session. One that needs a
  // joiner's copy clears creator itself.
  static NetSessionParams LanParams() {
    NetSessionParams params;
    params.Init(true);
    params.linkType = NetSessionParams::kLinkLan;
    return params;
  }
};

TEST_F(ManagerFixture, TheTableNamesEveryGameStateAndLeavesTheStoreSearchToThePc) {
  EXPECT_EQ(manager.GetStateCount(), zyn::NetSessionManagerBase::kGameStateCount);
  // Ids 0 and 3 are within the state count but have no state object, so code walking the table
  // must check for null.
  EXPECT_EQ(manager.GetState(0), nullptr);
  EXPECT_EQ(manager.GetState(3), nullptr);
  EXPECT_STREQ(manager.GetState(1)->GetName(), "Idle");
  EXPECT_STREQ(manager.GetState(6)->GetName(), "In Lobby");
  EXPECT_STREQ(manager.GetState(11)->GetName(), "Game Over");
  EXPECT_STREQ(manager.GetState(14)->GetName(), "Unload Net Level");
  EXPECT_STREQ(manager.GetState(15)->GetName(), "Leaving Session");
}

TEST_F(ManagerFixture, ASessionIsCreatedOnlyFromIdleAsHostWithTheGameBuild) {
  NetSessionParams params = LanParams();
  // Chosen to differ from the default build, so the last check proves that the manager overwrites
  // the caller's build instead of passing it on.
  params.buildId = 77;
  GoTo(NetSessionManager::kStateLobby);
  EXPECT_FALSE(manager.CreateSession(params, 3));
  GoTo(NetSessionManager::kStateIdle);
  ASSERT_TRUE(manager.CreateSession(params, 3));
  // Accepting a session only queues the creating state. The parameters and the create value are
  // readable right away, before any update.
  EXPECT_EQ(manager.GetPendingStateId(), NetSessionManager::kStateCreating);
  EXPECT_EQ(manager.GetCreateValue(), 3);
  EXPECT_TRUE(manager.IsHosting());
  EXPECT_EQ(manager.GetSessionParams().buildId, NetSessionParams::kDefaultBuildId);
}

TEST_F(ManagerFixture, AStoreSessionNeedsAKnownUser) {
  NetSessionParams params = LanParams();
  params.linkType = NetSessionParams::kLinkStore;
  params.userIndex = NetSessionParams::kNoUser;
  // The missing user does not fail the call: the stored parameters carry user 0 in place of
  // kNoUser.
  ASSERT_TRUE(manager.CreateSession(params, 0)) << "the online layer's user 0 stands in";
  EXPECT_EQ(manager.GetSessionParams().userIndex, 0);
}

TEST_F(ManagerFixture, ANamedSessionTakesOnlyNamesThatFit) {
  ASSERT_TRUE(manager.CreateNamedSession("Harbour night", true));
  EXPECT_STREQ(manager.GetSessionParams().sessionName, "Harbour night");
  EXPECT_EQ(manager.GetSessionParams().linkType, NetSessionParams::kLinkLan);
  // A second manager starts idle, with no creation pending from the first. The fixture initializes
  // just its own, so this one needs its own call.
  NetSessionManager other;
  other.Initialize();
  // A name of 64 characters is not cut short but dropped whole, and the session is still created,
  // with an empty name.
  const std::string tooLong(64, 'x');
  ASSERT_TRUE(other.CreateNamedSession(tooLong.c_str(), false));
  EXPECT_STREQ(other.GetSessionParams().sessionName, "");
  EXPECT_EQ(other.GetSessionParams().linkType, NetSessionParams::kLinkStore);
}

TEST_F(ManagerFixture, JoinsAreTakenFromIdleSearchesAndLeavingOnly) {
  const struct {
    uint16_t state;
    bool accepted;
  } cases[] = {{1, true}, {2, true}, {4, false}, {6, false}, {9, false}, {15, true}};
  // An accepted join leaves the joining state pending, so each row relies on GoTo to override what
  // the previous one left behind. At 15 the join is taken even though the offline leave has
  // already put Idle in line.
  for (const auto& c : cases) {
    GoTo(c.state);
    EXPECT_EQ(manager.JoinSession(LanParams(), false, 0, 2), c.accepted) << "state " << c.state;
  }
}

TEST_F(ManagerFixture, AnInvitedJoinIsNotQuietAndRemembersTheInviter) {
  ASSERT_TRUE(manager.JoinSession(LanParams(), true, 42, 5));
  const NetSessionParams& params = manager.GetSessionParams();
  EXPECT_FALSE(params.IsLocalSet(NetSessionManager::kLocalHost));
  EXPECT_FALSE(params.IsLocalSet(NetSessionManager::kLocalQuiet));
  EXPECT_EQ(manager.GetJoinRequest().inviter, 42u);
  EXPECT_TRUE(manager.GetJoinRequest().invited);
  EXPECT_EQ(manager.GetJoinRequest().value, 5);
  EXPECT_EQ(manager.GetPendingStateId(), NetSessionManager::kStateJoining);
  // No update has run, so the manager is still idle and takes a second join. The same 42 is passed
  // without the invited flag, and the inviter is stored as 0: an inviter counts only for an
  // invited join.
  manager.JoinSession(LanParams(), false, 42, 0);
  EXPECT_TRUE(manager.GetSessionParams().IsLocalSet(NetSessionManager::kLocalQuiet)) << "joins are quiet by default";
  EXPECT_EQ(manager.GetJoinRequest().inviter, 0u);
}

TEST_F(ManagerFixture, TheCreatorsCopyTakesTheModesStrategyAndOthersKeepTheirs) {
  services.strategyKind = 2;
  manager.SetParams(LanParams());
  manager.ApplyGameMode();
  ASSERT_EQ(maker.kinds.size(), 1u);
  EXPECT_EQ(maker.kinds[0], zyn::TeamAssignmentKind::kRandomlyOnArrival);
  // The manager owns the strategy. This pointer serves for comparison and no longer points to
  // anything once SetParams drops the strategy below.
  zyn::ITeamAssignment* kept = manager.GetStrategy();
  ASSERT_NE(kept, nullptr);
  NetSessionParams joined = LanParams();
  joined.creator = false;
  // The flag is cleared in place because SetParams would drop the strategy, and there would be
  // nothing left to see kept.
  manager.GetSessionParams().creator = false;
  manager.ApplyGameMode();
  EXPECT_EQ(manager.GetStrategy(), kept) << "a copy that did not create the session keeps its strategy";
  EXPECT_EQ(maker.kinds.size(), 1u);
  manager.SetParams(joined);
  EXPECT_EQ(manager.GetStrategy(), nullptr) << "new parameters drop the strategy";
}

TEST_F(ManagerFixture, StrategyKindsOfTheModeEntry) {
  EXPECT_EQ(zyn::TeamAssignmentKindOf(1), zyn::TeamAssignmentKind::kBalanceOnCountdown);
  EXPECT_EQ(zyn::TeamAssignmentKindOf(2), zyn::TeamAssignmentKind::kRandomlyOnArrival);
  EXPECT_EQ(zyn::TeamAssignmentKindOf(0), zyn::TeamAssignmentKind::kOrderOfArrival);
  // A kind outside the known values falls back to order of arrival rather than failing.
  EXPECT_EQ(zyn::TeamAssignmentKindOf(9), zyn::TeamAssignmentKind::kOrderOfArrival);
}

TEST_F(ManagerFixture, TheGamesStrategyAnswersTheTeamOfTheMatchingStrategysAlliance) {
  // One team takes everyone whatever she asks for; without teams a wish of none (or out of
  // range) is team 0's.
  zyn::ScopedService<zyn::TeamAssignmentMaker> useGames{zyn::TeamAssignmentMakerSlot(), games};
  // For two teams, asking for team 1's alliance gives team 1, and team 0 once the sides are
  // swapped. With three teams and no swap it gives 1 as well.
  struct Case {
    uint32_t teamCount;
    bool swapped;
    int32_t asked;
    int32_t team;
  };
  for (const Case& c : {Case{1, false, NetSessionParams::kAllianceTeam1, 0}, Case{1, true, NetSessionParams::kAllianceTeam0, 0},
                        Case{2, false, NetSessionParams::kAllianceTeam1, 1}, Case{2, true, NetSessionParams::kAllianceTeam1, 0},
                        Case{3, false, NetSessionParams::kAllianceTeam1, 1}, Case{0, false, 0, 0}, Case{0, false, -1, 0},
                        Case{0, false, 300, 0}}) {
    NetSessionParams& params = manager.GetSessionParams();
    params.teamCount = c.teamCount;
    // Written for each row, true or false, because the rows share one parameter set and a swap
    // would otherwise carry over into the next.
    params.SetFlag(NetSessionParams::kFlagTeamsSwapped, c.swapped);
    std::unique_ptr<zyn::ITeamAssignment> teams = zyn::GetTeamAssignmentMaker().Make(zyn::TeamAssignmentKind::kOrderOfArrival, manager);
    EXPECT_EQ(teams->ChooseTeam(c.asked), c.team) << c.teamCount << " teams, asked " << c.asked << (c.swapped ? " swapped" : "");
  }
}

TEST_F(ManagerFixture, TheStrategysSessionIsTheManagersParametersAndLobbyPhase) {
  zyn::TeamAssignmentSessionOverManager session(manager);
  // The addresses are compared, not the values: the session is a view of the manager's parameters,
  // so later changes such as the countdown below show through without a refresh.
  EXPECT_EQ(&session.GetSessionParams(), &manager.GetSessionParams());
  struct Case {
    uint16_t state;
    bool inLobby, pastLobby;
  };
  // Past the lobby runs from the load at 7 to 13. Unloading at 14 counts as neither, so code must
  // not take "not in the lobby" to mean a match is under way.
  for (const Case& c : {Case{1, false, false}, Case{6, true, false}, Case{7, false, true}, Case{13, false, true},
                        Case{14, false, false}}) {
    GoTo(c.state);
    EXPECT_EQ(session.IsInLobby(), c.inLobby) << c.state;
    EXPECT_EQ(session.IsPastLobby(), c.pastLobby) << c.state;
  }
  GoTo(NetSessionManager::kStateLobby);
  EXPECT_FALSE(session.IsLobbyCountdownRunning());
  // A countdown time of 0 means none is running. Any other time counts as running in the lobby,
  // without a look at whether 5000 has passed.
  manager.GetSessionParams().countdownTime = 5000;
  EXPECT_TRUE(session.IsLobbyCountdownRunning());
}

TEST_F(ManagerFixture, TheGamesStrategyDecidesTeamChangesWhileItExists) {
  // Taken before a strategy exists, so it is the fallback that must be back in the slot at the
  // end.
  zyn::TeamChangeRequests& least = zyn::GetTeamChangeRequests();
  {
    std::unique_ptr<zyn::ITeamAssignment> teams = games.Make(zyn::TeamAssignmentKind::kOrderOfArrival, manager);
    EXPECT_NE(&zyn::GetTeamChangeRequests(), &least) << "the strategy answers";
    // Two strategies overlap here, as happens when a new one is made before the old is gone.
    // Destroying the newer must leave the older one answering and not fall through to the
    // fallback.
    std::unique_ptr<zyn::ITeamAssignment> next = games.Make(zyn::TeamAssignmentKind::kRandomlyOnArrival, manager);
    next.reset();
    EXPECT_NE(&zyn::GetTeamChangeRequests(), &least);
  }
  EXPECT_EQ(&zyn::GetTeamChangeRequests(), &least) << "handed back with the strategy";
}

TEST_F(ManagerFixture, LeavingMayOnlyBeFollowedByNoneOrIdleAndReturnsToIdleWithoutAMessage) {
  GoTo(NetSessionManager::kStateLeaving);
  EXPECT_EQ(manager.GetPendingStateId(), NetSessionManager::kStateIdle) << "offline, the leave completes at once";
  // The call answers true although the lobby is refused, so the result cannot be used to learn
  // whether the target was accepted; the pending state can.
  EXPECT_TRUE(manager.RequestState(NetSessionManager::kStateLobby, 0));
  EXPECT_EQ(manager.GetPendingStateId(), NetSessionManager::kStateIdle) << "the lobby is refused";
  manager.Update();
  EXPECT_EQ(manager.GetCurrentStateId(), NetSessionManager::kStateIdle);
  EXPECT_EQ(services.sessionId, "00000000-0000-0000-0000-000000000000");
}

TEST_F(ManagerFixture, ASearchStateMayBeLeftForIdle) {
  GoTo(NetSessionManager::kStateSearchingLan);
  // Requested directly and not through GoTo, whose forced second try would hide a refusal.
  manager.RequestState(NetSessionManager::kStateIdle, 0);
  manager.Update();
  EXPECT_EQ(manager.GetCurrentStateId(), NetSessionManager::kStateIdle);
}

// A fresh manager hosts nothing, so both setters must leave the parameters alone: the countdown
// stays 0 despite the 10 seconds asked for.
TEST_F(ManagerFixture, CountdownAndFlagsChangeOnlyOnTheHost) {
  manager.SetCountdownSeconds(10.0f, false);
  manager.SetSessionFlagPublished(NetSessionManager::kFlagMapVote, true);
  EXPECT_EQ(manager.GetSessionParams().countdownTime, 0u);
  EXPECT_FALSE(manager.GetSessionParams().IsSet(NetSessionManager::kFlagMapVote));
  EXPECT_EQ(manager.JoinCheck(), zyn::kJoinReasonSuccess);
}

TEST(SessionStateScriptsRead, AClientThatDoesNotHostReadsTheHostsStateEveryOtherStationItsOwn) {
  struct Case {
    bool client;
    bool hosting;
    uint16_t expected;
  };
  // The two values need only differ, so that the answer shows which source was read. Hosting
  // outweighs being a client: with both true the result is 8, not 9.
  constexpr uint16_t kReplicated = 9;
  constexpr uint16_t kOwn = 8;
  const Case cases[] = {
      {true, false, kReplicated},
      {true, true, kOwn},  // took the session over: its own state leads now
      {false, false, kOwn},
      {false, true, kOwn},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zyn::SessionStateScriptsRead(c.client, c.hosting, kReplicated, kOwn), c.expected)
        << "client " << c.client << " hosting " << c.hosting;
  }
}

TEST_F(ManagerFixture, OffTheNetworkScriptsReadTheManagersOwnState) {
  GoTo(NetSessionManager::kStateLobby);
  // Read through the base class, which is off the network here and so must fall to the manager's
  // own state.
  const zyn::NetSessionManagerBase& base = manager;
  EXPECT_EQ(base.GetSessionState(), NetSessionManager::kStateLobby);
}

TEST_F(ManagerFixture, AStationInTheLobbyWhileTheHostPlaysOnlyWaitsForTheRestart) {
  struct Case {
    uint16_t hostState;
    bool voteTimed;
  };
  const Case cases[] = {
      {NetSessionManager::kStateLobby, true},
      {NetSessionManager::kStateInGame, false},    // a late joiner: the host's restart decides
      {NetSessionManager::kStateEndRound, false},
      {NetSessionManager::kStateEndLevel, true},   // the lobby after the level votes
  };
  for (const Case& c : cases) {
    // Going back to Idle makes each row enter the lobby afresh; without it the second row would
    // ask for the state it is already in.
    GoTo(NetSessionManager::kStateIdle);
    NetSessionParams& params = manager.GetSessionParams();
    params.SetFlag(NetSessionManager::kFlagMapVote, true);
    params.countdownTime = 1000;  // well within the vote-close threshold
    // The host's state has to be in place before the lobby is entered, since the lobby's first
    // step happens inside GoTo.
    params.hostState = c.hostState;
    GoTo(NetSessionManager::kStateLobby);
    manager.Update();
    const auto* lobby = static_cast<const zyn::NetSessionState_Lobby*>(manager.GetState(NetSessionManager::kStateLobby));
    // The lobby deadline follows the countdown time in all four rows. What depends on the host's
    // state is the vote deadline, which stays unset while the host is in a game or at the end of a
    // round.
    EXPECT_EQ(lobby->GetLobbyDeadline(), 1000u) << c.hostState;
    EXPECT_EQ(lobby->GetVoteDeadline() != zyn::NetGameTimer::kUnset, c.voteTimed) << c.hostState;
  }
}

TEST_F(ManagerFixture, ChoosingAMapCandidateEndsTheVote) {
  NetSessionParams& params = manager.GetSessionParams();
  params.SetFlag(NetSessionManager::kFlagMapVote, true);
  params.SetMap(2, 21);
  params.SetMap(3, 22);
  // Map 22 moves from slot 3 to slot 0, the map to play. The losing candidate in slot 2 is cleared
  // along with the winner, and the vote flag goes with them.
  manager.ChooseMapCandidate(3);
  EXPECT_EQ(params.GetMap(0), 22);
  EXPECT_FALSE(params.HasMap(2));
  EXPECT_FALSE(params.HasMap(3));
  EXPECT_FALSE(params.IsSet(NetSessionManager::kFlagMapVote));
  manager.ChooseMapCandidate(4);
  EXPECT_EQ(params.GetMap(0), 22) << "only slots 1 to 3 name a candidate";
}

// The states off the network.

/// Records the session events heard.
struct EventLog {
  // Subscribing in the constructor's body is late enough: the listener is declared last, but all
  // members are built before the body runs.
  explicit EventLog(NetSessionManager& manager) { manager.Subscribe(dtp::kEverySessionEvent, &listener); }
  // Some events carry a plain number in the pointer itself, such as a reason of 2. It is stored as
  // an integer and not followed.
  void Heard(dtp::SessionEvent event, void* data) { heard.push_back({event, reinterpret_cast<uintptr_t>(data)}); }
  std::vector<std::pair<dtp::SessionEvent, uintptr_t>> heard;
  // Bound to this object's address, so a log must stay where it was made and cannot be copied or
  // moved while subscribed.
  zyn::Callback2P<EventLog, void, dtp::SessionEvent, void*> listener{this, &EventLog::Heard};
};

TEST_F(ManagerFixture, ACreationWithoutANetworkFailsBackToIdle) {
  EventLog log(manager);
  ASSERT_TRUE(manager.CreateSession(LanParams(), 0));
  // The first update enters the creating state. The attempt fails in the second, which also
  // completes the way back to Idle.
  manager.Update();
  EXPECT_EQ(manager.GetCurrentStateId(), NetSessionManager::kStateCreating);
  manager.Update();
  EXPECT_EQ(manager.GetCurrentStateId(), NetSessionManager::kStateIdle);
  ASSERT_FALSE(log.heard.empty());
  EXPECT_EQ(log.heard.back().first, dtp::kSessionCreateFailed);
}

TEST_F(ManagerFixture, AJoinWithoutANetworkLeavesWithReasonTwo) {
  EventLog log(manager);
  ASSERT_TRUE(manager.JoinSession(LanParams(), false, 0, 0));
  // One update enters the joining state and the next fails and enters Leaving, which keeps the
  // reason. A third returns to Idle without waiting for a message, since a join that is not
  // invited is quiet by default.
  manager.Update();
  manager.Update();
  EXPECT_EQ(manager.GetCurrentStateId(), NetSessionManager::kStateLeaving);
  EXPECT_EQ(manager.GetState(NetSessionManager::kStateLeaving)->GetFailureReason(), zyn::kJoinReasonInitFailed);
  manager.Update();
  EXPECT_EQ(manager.GetCurrentStateId(), NetSessionManager::kStateIdle) << "a quiet join shows no message";
  bool leftWithReason = false;
  // The reason event need not be the last one heard, so the whole log is searched for it with its
  // value 2.
  for (const auto& [event, data] : log.heard) leftWithReason |= event == dtp::kSessionLeftWithReason && data == 2;
  EXPECT_TRUE(leftWithReason);
}

TEST_F(ManagerFixture, TheLevelLoadAsksForTheMapsLevelByTheTrackersState) {
  manager.GetSessionParams().SetMap(0, 4);
  GoTo(NetSessionManager::kStateLoadLevel);
  // The map is chosen in both cases; the tracker's state decides what follows. From the main menu
  // the load is marked pending, and after a round it is requested directly.
  EXPECT_EQ(services.calls, "level4 pending ") << "in the main menu the load waits";
  services.calls.clear();
  services.tracker = zyn::TrackerState::kEndNetRound;
  // The detour through the lobby makes the next GoTo enter the load state again, so that it acts a
  // second time.
  GoTo(NetSessionManager::kStateLobby);
  GoTo(NetSessionManager::kStateLoadLevel);
  EXPECT_EQ(services.calls, "level4 load ");
  services.tracker = zyn::TrackerState::kCreateNetGame;
  GoTo(NetSessionManager::kStateLobby);
  GoTo(NetSessionManager::kStateLoadLevel);
  // From kCreateNetGame the state moves the tracker itself on to kLoadLevel.
  EXPECT_EQ(services.tracker, zyn::TrackerState::kLoadLevel);
}

TEST_F(ManagerFixture, PlayEndOfRoundAndUnloadDriveTheTrackerAndTheShell) {
  GoTo(NetSessionManager::kStateInGame);
  EXPECT_EQ(services.tracker, zyn::TrackerState::kPlayGame);
  GoTo(NetSessionManager::kStateEndRound);
  EXPECT_EQ(services.tracker, zyn::TrackerState::kEndNetRound);
  GoTo(NetSessionManager::kStateResetIntros);
  // The state's action already ran inside GoTo. Two more updates show that staying in the state
  // does not ask for the intros again.
  manager.Update();
  manager.Update();
  EXPECT_EQ(services.calls, "intros ") << "once";
  GoTo(NetSessionManager::kStateUnloading);
  // Unloading goes through several steps, one update at a time. Four more updates are enough to
  // reach kDone, and the level is unloaded once along the way.
  for (int i = 0; i < 4; ++i) manager.Update();
  EXPECT_EQ(services.calls, "intros unload ");
  EXPECT_EQ(static_cast<const zyn::NetSessionState_UnloadLevel*>(manager.GetState(NetSessionManager::kStateUnloading))->GetStep(),
            zyn::NetSessionState_UnloadLevel::kDone);
}

TEST_F(ManagerFixture, TheGameOverFadesOutThenWaitsForTheNextGame) {
  zyn::LeastEffectsLayer effects;
  // Declared after the layer it installs, so the slot is given back before the layer is destroyed.
  zyn::ScopedService<zyn::EffectsLayer> useEffects(zyn::EffectsLayerSlot(), effects);
  GoTo(NetSessionManager::kStateGameOver);
  // Entering the state aims fade channel 10 at 100. The tracker is not touched until the channel
  // gets there.
  EXPECT_FLOAT_EQ(effects.GetFadeTarget(10), 100.0f);
  manager.Update();
  EXPECT_TRUE(services.trackerStates.empty()) << "still fading";
  // The fade moves only when the effects layer steps its frames; updating the manager does not
  // advance it. A hundred frames are ample for it to arrive.
  for (int frame = 0; frame < 100; ++frame) effects.EndOfFrameStep(1.0f, false);
  manager.Update();
  ASSERT_FALSE(services.trackerStates.empty());
  EXPECT_EQ(services.trackerStates.back(), zyn::TrackerState::kWaitForGame);
}

TEST_F(ManagerFixture, AFadeAlreadyAtItsTargetQuitsAtTheNextStep) {
  zyn::LeastEffectsLayer effects;
  zyn::ScopedService<zyn::EffectsLayer> useEffects(zyn::EffectsLayerSlot(), effects);
  // The channel already stands at 100 before the state is entered. Even so the first step just
  // starts the fade, and the check for its end waits until the next one; quitting at once would
  // fail the empty check below.
  effects.SetFadeChannelTarget(10, 100.0f, 0);
  GoTo(NetSessionManager::kStateGameOver);  // its first step starts the (still) fade
  EXPECT_TRUE(services.trackerStates.empty());
  EXPECT_FLOAT_EQ(effects.GetFadeChannel(10), 100.0f);
  manager.Update();
  ASSERT_EQ(services.trackerStates.size(), 1u);
  manager.Update();
  EXPECT_EQ(services.trackerStates.size(), 1u) << "steps after the quit do nothing";
}

TEST_F(ManagerFixture, AContentMismatchAsksThePlayerAndTheAnswerDecidesTheJoin) {
  // The state is used without being entered: the prompt is called directly, so the rows test the
  // question alone and not the way there.
  auto* join = static_cast<zyn::NetSessionState_SessionJoin*>(manager.GetState(NetSessionManager::kStateJoining));
  NetSessionParams& params = manager.GetSessionParams();
  params.creator = true;
  params.gameMode = 3;
  params.mountedContentMask = 2;
  struct Case {
    bool quiet;
    bool shown;
    // Rows with -1 are those where no question appears, so the listener is not called for them.
    int answer;  // -1 none, 0 no, 1 yes
    uint32_t reason;
    const char* calls;
  };
  const Case cases[] = {
      {true, true, -1, zyn::kJoinReasonIncompatibleContentActivate, ""},   // quiet: nobody is asked
      {false, false, -1, zyn::kJoinReasonIncompatibleContentActivate, ""},  // nobody to ask
      {false, true, 0, zyn::kJoinReasonGeneric, ""},                       // declined: no message
      {false, true, 1, zyn::kJoinReasonInitFailed, "content3/2 "},         // switched; no network to join
  };
  for (const Case& c : cases) {
    params.SetLocalFlag(NetSessionManager::kLocalQuiet, c.quiet);
    services.questionsShown = c.shown;
    services.questions.clear();
    services.calls.clear();
    // The same join state serves all four rows, so each call must replace the reason and prompt
    // the previous row left.
    join->PromptForContent(zyn::kJoinReasonIncompatibleContentActivate);
    const bool asked = !c.quiet && c.shown;
    ASSERT_EQ(services.questions.size(), asked ? 1u : 0u) << c.quiet << c.shown;
    if (asked) {
      EXPECT_EQ(services.questions[0], "Error_Join_IncompatibleDLC_Activate");
      EXPECT_EQ(join->GetPromptId(), 7);
    }
    if (c.answer >= 0) services.question->OnAnswered(c.answer == 1);
    EXPECT_EQ(join->GetFailureReason(), c.reason) << c.quiet << c.shown << c.answer;
    EXPECT_EQ(services.calls, c.calls);
    // Holds after an answer too: the 7 seen above must be forgotten, or a closed question would
    // look open.
    EXPECT_EQ(join->GetPromptId(), zyn::NetMatchServices::kNotShown);
  }
}

/// A movie that plays until it is asked to stop.
class PlayingMovie final : public zyn::MovieLayer {
 public:
  void PlayQueued() override {}
  bool IsPlaying() const override { return playing; }
  // Counts the request but keeps playing, so the test decides when the movie has ended by clearing
  // the flag.
  void RequestStop() override { ++stops; }
  bool IsBusy() const override { return playing; }
  void PlayIntro(const char* /*name*/) override {}
  int32_t StepIntroFrame() override { return 0; }
  void StopIntro() override {}
  bool playing = true;
  int stops = 0;
};

TEST_F(ManagerFixture, LeavingFromTheMenusStopsAPlayingMovieButALeaveFromAGameLeavesItToTheTracker) {
  PlayingMovie movie;
  zyn::ScopedService<zyn::MovieLayer> useMovie{zyn::MovieLayerSlot(), movie};
  services.tracker = zyn::TrackerState::kPlayGame;
  // The tracker's state decides, not the manager's, which is idle throughout. In a game the movie
  // is left alone; the same call from the main menu asks it to stop.
  manager.LeaveForReason(NetSessionManager::kLeaveSessionLost, 0);
  EXPECT_EQ(movie.stops, 0) << "the tracker returns to the menus and leaves from there";
  services.tracker = zyn::TrackerState::kMainMenu;
  manager.LeaveForReason(NetSessionManager::kLeaveSessionLost, 0);
  EXPECT_EQ(movie.stops, 1);
  movie.playing = false;
  manager.LeaveForReason(NetSessionManager::kLeaveSessionLost, 0);
  EXPECT_EQ(movie.stops, 1) << "nothing plays: nothing to stop";
}

TEST_F(ManagerFixture, ALanSearchWithoutANetworkReportsItCouldNotStartAndStaysLeavableOnlyToIdleOrAJoin) {
  EventLog log(manager);
  ASSERT_TRUE(manager.StartSearch(LanParams()));
  // The first update enters the search and the second finds it cannot start, reports that with the
  // value 2 and goes back to Idle.
  manager.Update();
  manager.Update();
  EXPECT_EQ(manager.GetCurrentStateId(), NetSessionManager::kStateIdle);
  ASSERT_FALSE(log.heard.empty());
  EXPECT_EQ(log.heard.back(), (std::pair<dtp::SessionEvent, uintptr_t>{dtp::kSessionSearchFailed, 2}));
  zyn::NetSessionStateBase* search = manager.GetState(NetSessionManager::kStateSearchingLan);
  // CanLeave judges a target without changing state, so it can be asked of a state that is no
  // longer current.
  EXPECT_TRUE(search->CanLeave(NetSessionManager::kStateJoining));
  EXPECT_FALSE(search->CanLeave(NetSessionManager::kStateLobby));
}

TEST(SearchFilterAggregate, KeepsOnlySessionsOfTheCriteriasLinkModeAndBuild) {
  NetSessionParams criteria;
  criteria.Init(true);
  criteria.linkType = NetSessionParams::kLinkLan;
  criteria.gameMode = 3;
  criteria.buildId = 5;
  const zyn::SearchFilterAggregate filters(criteria);
  // The criteria must pass their own filters. This shows that the refusals below come from the one
  // changed field and not from something else in the parameters.
  EXPECT_TRUE(filters.Accepts(criteria));
  for (int field = 0; field < 3; ++field) {
    // Each round starts from a fresh copy with a single field off. A session differing in all
    // three would be refused even if two of the filters were missing.
    NetSessionParams found = criteria;
    if (field == 0) found.linkType = NetSessionParams::kLinkStore;
    if (field == 1) found.gameMode = 4;
    if (field == 2) found.buildId = 6;
    EXPECT_FALSE(filters.Accepts(found)) << "field " << field;
  }
}

// The invitation controller.

class FakeInviteHost final : public zyn::InviteHost {
 public:
  // User 0 stands for nobody signed in, and lobby 0 for being in none.
  uint64_t CurrentUser() override { return user; }
  uint64_t CurrentLobby() override { return lobby; }
  bool ReadyForInvitations() override { return ready; }
  bool HasMultiplayerPrivilege() override { return privileged; }
  bool IsPlaying() override { return playing; }
  void ClearNotifications() override { ++cleared; }
  // Counts the request but changes neither lobby nor user, so the controller's next update sees
  // the same world.
  void LeaveToAccept() override { ++leaves; }
  uint64_t user = 7;
  uint64_t lobby = 0;
  bool ready = true;
  bool privileged = true;
  bool playing = false;
  int cleared = 0;
  int leaves = 0;
};

// Gives the caller the only owner, which Add then takes over. Used as *Invite(...) in a call, the
// invitation lives until that statement ends.
std::unique_ptr<zyn::NetGameInvite> Invite(uint64_t inviter, uint64_t invitee, uint64_t lobby) {
  auto invite = std::make_unique<zyn::NetGameInvite>();
  invite->inviter = inviter;
  invite->invitee = invitee;
  invite->params.lobbyId = lobby;
  return invite;
}

TEST(NetInviteController, DropsInvitationsFromHerselfToHerOwnLobbyOrWithoutPrivilege) {
  FakeInviteHost host;
  zyn::NetInviteController controller(host);
  host.lobby = 500;
  // The signed-in user is 7 and the current lobby 500. The first invitation comes from 7 herself
  // and the second leads to lobby 500; the third does neither and stays.
  EXPECT_TRUE(controller.ShouldDrop(*Invite(7, 7, 600)));
  EXPECT_TRUE(controller.ShouldDrop(*Invite(8, 7, 500)));
  EXPECT_FALSE(controller.ShouldDrop(*Invite(8, 7, 600)));
  EXPECT_FALSE(controller.ShouldDrop(*Invite(8, 9, 500))) << "another user's invitation is not judged";
  host.privileged = false;
  EXPECT_TRUE(controller.ShouldDrop(*Invite(8, 7, 600)));
  // With nobody signed in, the invitation for 7 is not the current user's. It is therefore not
  // judged, even though the privilege is still missing.
  host.user = 0;
  EXPECT_FALSE(controller.ShouldDrop(*Invite(8, 7, 600)));
}

TEST(NetInviteController, HoldsTheNewestAndLeavesToTakeItOnceReady) {
  FakeInviteHost host;
  zyn::NetInviteController controller(host);
  host.ready = false;
  host.playing = true;
  controller.Add(Invite(8, 7, 600));
  // One invitation is held at a time, so the one from 9 replaces the one from 8. Both additions
  // clear the notifications because the user is playing.
  controller.Add(Invite(9, 7, 601));
  EXPECT_EQ(host.cleared, 2) << "in play the notifications make way";
  ASSERT_NE(controller.Held(), nullptr);
  EXPECT_EQ(controller.Held()->inviter, 9u);
  controller.Update();
  EXPECT_EQ(host.leaves, 0);
  host.ready = true;
  // Leaving does not use up the invitation: it is still held afterwards, as the last check needs.
  controller.Update();
  EXPECT_EQ(host.leaves, 1);
  controller.Add(Invite(7, 7, 602));
  EXPECT_EQ(controller.Held()->inviter, 9u) << "a dropped invitation replaces nothing";
}

TEST(NetInviteController, AnInvitationForAnotherUserWaitsAndOneThatTurnsStaleIsDropped) {
  FakeInviteHost host;
  zyn::NetInviteController controller(host);
  // Meant for user 9 while 7 is signed in. It is neither taken nor dropped, since that user may
  // still sign in.
  controller.Add(Invite(8, 9, 600));
  controller.Update();
  EXPECT_EQ(host.leaves, 0);
  EXPECT_NE(controller.Held(), nullptr);
  controller.Add(Invite(8, 7, 600));
  // When it was added the lobby was 0 and nothing spoke against it. The drop rules must therefore
  // be applied again in Update, before leaving, or she would leave the lobby just to rejoin it.
  host.lobby = 600;  // meanwhile she joined that very lobby
  controller.Update();
  EXPECT_EQ(controller.Held(), nullptr);
  EXPECT_EQ(host.leaves, 0);
}

TEST(NetInviteController, ReadinessDecidesWhetherANewInvitationIsProcessedAtOnce) {
  FakeInviteHost host;
  zyn::NetInviteController controller(host);
  controller.Add(Invite(8, 7, 600));
  EXPECT_TRUE(controller.ProcessNow());
  // An update settles the new invitation, so it no longer asks to be processed at once.
  controller.Update();
  EXPECT_FALSE(controller.ProcessNow());
  // This readiness is the controller's own and separate from the host's, which stays true here. An
  // invitation added while it is off is kept waiting, and switching it on is enough to make it
  // due; no second Add is needed.
  controller.SetReady(false);
  controller.Add(Invite(8, 7, 601));
  EXPECT_FALSE(controller.ProcessNow());
  controller.SetReady(true);
  EXPECT_TRUE(controller.ProcessNow());
}

/// The session events the manager raised.
class HeardEvents {
 public:
  void On(dtp::SessionEvent event, void* /*data*/) { events.push_back(event); }
  std::vector<dtp::SessionEvent> events;
  zyn::Callback2P<HeardEvents, void, dtp::SessionEvent, void*> callback{this, &HeardEvents::On};
};

struct QuickMatchFixture : ManagerFixture {
  HeardEvents heard;
  QuickMatchFixture() { manager.Subscribe(dtp::kEverySessionEvent, &heard.callback); }
  // The destructor's body runs before the members and the base go, so the manager still exists and
  // lets go of the callback before the callback is destroyed.
  ~QuickMatchFixture() override { manager.Unsubscribe(&heard.callback); }
  static zyn::QuickMatchCriteria SearchOnly() {
    zyn::QuickMatchCriteria criteria;
    criteria.params = LanParams();
    criteria.kind = zyn::QuickMatchCriteria::kKindSearchOnly;
    return criteria;
  }
};

TEST_F(QuickMatchFixture, ARefusedSearchEndsTheQuickMatchInsideItsStartWithOneFailure) {
  GoTo(NetSessionManager::kStateLobby);
  // True means the quick match was started, not that it is still running. The search is refused
  // from the lobby, so it has already failed by the time the call returns, and callers must ask
  // IsQuickMatchRunning.
  EXPECT_TRUE(manager.StartQuickMatch(SearchOnly())) << "it started, and ended at once";
  EXPECT_FALSE(manager.IsQuickMatchRunning()) << "deleted inside its own start";
  // Comparing the whole list proves that there was one failure and that no other event came with
  // it.
  EXPECT_EQ(heard.events, std::vector<dtp::SessionEvent>{dtp::kQuickMatchFailed});
}

TEST_F(QuickMatchFixture, AQuickMatchSearchesThroughTheManagerAndEndsOnceWhenCancelled) {
  ASSERT_TRUE(manager.StartQuickMatch(SearchOnly()));
  EXPECT_TRUE(manager.IsQuickMatchRunning());
  EXPECT_FALSE(manager.StartQuickMatch(SearchOnly())) << "one at a time";
  EXPECT_EQ(manager.GetPendingStateId(), NetSessionManager::kStateSearchingLan);
  // Cancelling may take some updates to finish, since the search has to be left first. The loop
  // stops as soon as the quick match ends, and its limit of 8 frames turns a hang into a failed
  // check.
  manager.CancelQuickMatch();
  constexpr int kFramesToEnd = 8;
  for (int frame = 0; frame < kFramesToEnd && manager.IsQuickMatchRunning(); ++frame) manager.Update();
  EXPECT_FALSE(manager.IsQuickMatchRunning());
  EXPECT_EQ(std::count(heard.events.begin(), heard.events.end(), dtp::kQuickMatchCancelled), 1);
  // A cancelled quick match reports the cancellation once and must not also count as failed, or
  // listeners would handle its end twice.
  EXPECT_EQ(std::count(heard.events.begin(), heard.events.end(), dtp::kQuickMatchFailed), 0);
}

}  // namespace
}  // namespace machine_test
