// The host's admission over a hosted LAN session: its own station is admitted with a new
// player information on its team, the host's name becomes the session's host user name; a
// full session answers 22, a station that is not in the session 7, a closing session 19 and
// a ranked session counting down 20.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "game/net/character/NetPlayer.h"
#include "game/net/player/NetPlayerInfo.h"
#include "game/net/player/TeamChangeRequests.h"
#include "game/net/rules/NetGameRules.h"
#include "game/net/services/NetShellServices.h"
#include "game/net/session/JoinFailure.h"
#include "game/net/session/NetComLayer.h"
#include "game/net/session/SessionEvent.h"
#include "game/net/session/machine/LevelStates.h"
#include "game/player/progression/PlayerInfo.h"
#include "game/player/progression/PlayerInfoList.h"
#include "net/objects/builtin/SessionOperations.h"
#include "game/net/session/machine/NetMatchServices.h"
#include "game/net/session/machine/NetSessionManager.h"
#include "game/net/session/machine/NetSessionState_SessionJoin.h"
#include "game/net/session/machine/RoundRequest.h"
#include "game/net/session/machine/SessionVotes.h"
#include "net/kit/core/CoreSettings.h"
#include "net/kit/session/SessionDescription.h"
#include "net/kit/time/KitClock.h"
#include "net/objects/discovery/SessionDiscoveryTable.h"
#include "net/objects/DOCore.h"
#include "net/objects/builtin/Station.h"
#include "tests/game/net/session/NetSessionWorld.h"

namespace machine_test {
namespace {

using zyn::NetSessionManager;

/// The network manager of these tests: the game's session manager.
class GameSessionsNetManager final : public zyn::NetManagerBase {
 public:
  void Initialize() override {
    // The session manager is set before InitializeBase runs, so the base set-up already has one to
    // work with.
    SetSessionManager(new NetSessionManager);
    InitializeBase();
  }
  // The downcast is unchecked. It holds only because Initialize installs exactly a
  // NetSessionManager, so change both together.
  NetSessionManager& Sessions() { return static_cast<NetSessionManager&>(*GetSessionManager()); }
};

/// Every mode plays with the test's player limits.
class LimitsShell final : public zyn::NetShellServices {
 public:
  // The limit is read from maximumPlayers at the time of the call, so a test can change the field
  // and call ApplyGameMode again to bring a new limit into the session.
  bool FindGameModeLimits(uint32_t /*mode*/, zyn::GameModeLimits& limits) override {
    limits.minimumPlayers = 1;
    limits.maximumPlayers = maximumPlayers;
    limits.teamCount = 2;
    return true;
  }
  void SetGameLevelName(const char* /*name*/) override {}
  void SetLevelNameBuffer(const char* /*name*/) override {}
  void DrawDebugLine(const char* /*text*/, int32_t /*x*/, int32_t& /*y*/) override {}
  bool IsUserSignedInOnline() override { return false; }
  bool IsLeavingNetGame() override { return false; }
  void ReturnToMainMenu(int32_t /*kind*/, int32_t /*reason*/) override {}
  const char* LocalizeString(const char* textId) override { return textId; }
  bool FindInactivitySeconds(float* /*seconds*/) override { return false; }
  // Events are kept in the order of arrival, repeats included. The creation test searches this
  // list for the events the host must hear.
  void NotifySessionEvent(uint32_t event) override { notified.push_back(event); }
  void HoldStoreLobbyQuitBlocker(bool /*held*/) override {}
  // Two places leave one free beside the host. A test that needs a full session lowers this to 1.
  uint32_t maximumPlayers = 2;
  std::vector<uint32_t> notified;
};

// The member order matters. The shell must exist before it is put in the slot, and the slot must
// be filled before the world starts. Destruction runs the other way, so the world is gone before
// the shell is withdrawn. The sessions reference is bound during construction, so the world must
// already have its session manager by then.
struct AdmissionFixture : ::testing::Test {
  LimitsShell shell;
  zyn::ScopedService<zyn::NetShellServices> useShell{zyn::NetShellServicesSlot(), shell};
  session_test::BasicNetSessionWorld<GameSessionsNetManager> world;
  NetSessionManager& sessions = world.manager.Sessions();

  void SetUp() override {
    // A failed assertion here ends SetUp, and googletest then skips the test body, so no test runs
    // on a session that was never hosted.
    ASSERT_TRUE(world.Host());
    zyn::NetSessionParams& params = sessions.GetSessionParams();
    // These tests do not go through CreateNamedSession, so the marks of a creating host are set by
    // hand before the game mode is applied.
    params.creator = true;
    params.SetLocalFlag(NetSessionManager::kLocalHost, true);
    sessions.ApplyGameMode();
  }
  static zyn::PlayerInfoRequest Request(Corvane::DOHandle station) {
    zyn::PlayerInfoRequest request;
    request.station = station;
    request.userName = "Ada";
    request.machineName = "quay";
    // The player value carries the wished alliance. The admission test expects the new player
    // information to stand on this same team.
    request.playerValue = zyn::NetSessionParams::kAllianceTeam1;
    return request;
  }
};

TEST_F(AdmissionFixture, TheHostsOwnStationIsAdmittedOnItsTeam) {
  const Corvane::DOHandle local = Corvane::DOCore::GetLocalStation();
  ASSERT_EQ(sessions.OnCreatePlayerInfoRequest(Request(local)), NetSessionManager::kAdmitted);
  zyn::NetPlayerInfo* info = zyn::NetPlayerInfo::FindByStation(local.GetValue());
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->IsOwnedByLocalStation());
  EXPECT_EQ(info->GetAlliance(), zyn::NetSessionParams::kAllianceTeam1);
  EXPECT_EQ(sessions.GetSessionParams().TotalFilled(), 1u);
  EXPECT_STREQ(sessions.GetSessionParams().hostUserName, "Ada");
  // Asking twice must not create a second player information. A place is still free (one of two
  // filled), so a duplicate would not be refused for lack of room, and the pointer comparison
  // below is what would show it.
  ASSERT_EQ(sessions.OnCreatePlayerInfoRequest(Request(local)), NetSessionManager::kAdmitted) << "asked again";
  EXPECT_EQ(zyn::NetPlayerInfo::FindByStation(local.GetValue()), info) << "she keeps her information";
}

TEST_F(AdmissionFixture, TheGameModesStrategyDecidesTeamChangesUntilTheSessionIsReset) {
  // SetUp has already applied a game mode, so this is the mode's strategy. The test tells
  // strategies apart by address alone and calls nothing through this reference after the reset.
  zyn::TeamChangeRequests& strategys = zyn::GetTeamChangeRequests();
  sessions.ResetSession();
  zyn::TeamChangeRequests& least = zyn::GetTeamChangeRequests();
  ASSERT_NE(&least, &strategys) << "the mode's strategy answered until the reset";
  zyn::NetSessionParams& params = sessions.GetSessionParams();
  // The steps of SetUp are repeated after the reset, so that the session has a host and a mode
  // strategy again.
  params.creator = true;
  params.SetLocalFlag(NetSessionManager::kLocalHost, true);
  sessions.ApplyGameMode();
  sessions.ApplyGameMode();  // a second mode replaces the strategy
  const Corvane::DOHandle local = Corvane::DOCore::GetLocalStation();
  ASSERT_EQ(sessions.OnCreatePlayerInfoRequest(Request(local)), NetSessionManager::kAdmitted);
  zyn::NetPlayerInfo* info = zyn::NetPlayerInfo::FindByStation(local.GetValue());
  ASSERT_NE(info, nullptr);
  // The assignment replaces the whole flag word, so re-joined is the only flag set and the refusal
  // below can be put down to it.
  info->m_dsFlags.m_flags = 1u << zyn::NetPlayerInfo::kFlagRejoined;
  EXPECT_EQ(info->ApplyPlayerInfoData(-1, zyn::NetSessionParams::kAllianceTeam0), dtp::kSessionTeamChangeRefused)
      << "order of arrival keeps a re-joined player's team";
  EXPECT_EQ(info->GetAlliance(), zyn::NetSessionParams::kAllianceTeam1);
  // With the flag gone the very same request is accepted, and the alliance changes from team 1 to
  // team 0.
  info->m_dsFlags.m_flags = 0;
  EXPECT_EQ(info->ApplyPlayerInfoData(-1, zyn::NetSessionParams::kAllianceTeam0), dtp::kSessionChangeRequestStored);
  EXPECT_EQ(info->GetAlliance(), zyn::NetSessionParams::kAllianceTeam0);
  // The alliance and the slot counts are kept separately, so both are checked: the filled slot
  // must now be counted under team 0.
  EXPECT_EQ(params.GetSlots(0, zyn::NetSessionParams::kSlotsFilled), 1u) << "the strategy moved her slot";
  sessions.ResetSession();
  // The same object answers as after the first reset, so the fallback is one lasting instance and
  // is not made anew for each reset.
  EXPECT_EQ(&zyn::GetTeamChangeRequests(), &least) << "handed back with the strategy";
}

TEST_F(AdmissionFixture, TheRulesAskForARunningRoundOnlyWithTheirNextStateThree) {
  // This holds only while no rules object is left over from another test, which is why the test
  // deletes its own at the end.
  EXPECT_FALSE(zyn::IsRoundRequested()) << "no rules object";
  zyn::NetGameRules* rules = Corvane::_DO_NetGameRules::Create(0xFFFFFFFF);
  ASSERT_NE(rules, nullptr);
  ASSERT_TRUE(rules->Publish(0));
  // A next state other than the running one must not count, even though a published rules object
  // now exists. Only equality with kRoundStateRunning turns the answer to true.
  rules->ds_StateInfo.m_eNextState = 2;
  EXPECT_FALSE(zyn::IsRoundRequested());
  rules->ds_StateInfo.m_eNextState = zyn::kRoundStateRunning;
  EXPECT_TRUE(zyn::IsRoundRequested());
  rules->DeleteMain();
}

TEST_F(AdmissionFixture, TheUnloadWaitsUntilNoReplicatedPlayerIsLeft) {
  zyn::NetPlayer* player = Corvane::_DO_NetPlayer::Create(0xFFFFFFFF);
  ASSERT_NE(player, nullptr);
  ASSERT_TRUE(player->Publish(0));
  // ForceNextRequest belongs to the RequestState that follows it. The end-of-round tests use the
  // same pair to enter a state outside the usual course of a session.
  sessions.ForceNextRequest();
  sessions.RequestState(NetSessionManager::kStateUnloading, 0);
  // Six updates without getting past the wait show that the step is really held by the player
  // object and not just slow by a frame.
  for (int frame = 0; frame < 6; ++frame) sessions.Update();
  const auto* unload = static_cast<const zyn::NetSessionState_UnloadLevel*>(sessions.GetState(NetSessionManager::kStateUnloading));
  EXPECT_EQ(unload->GetStep(), zyn::NetSessionState_UnloadLevel::kWaitForObjects) << "a player object remains";
  player->DeleteMain();
  // No new request is made after the deletion. The waiting state has to notice by itself, within
  // two updates, that no player is left.
  sessions.Update();
  sessions.Update();
  EXPECT_EQ(unload->GetStep(), zyn::NetSessionState_UnloadLevel::kDone);
}

TEST_F(AdmissionFixture, ALeavingStationsUnboundRemoteEntryGoesBackToThePool) {
  Corvane::DuplicatedObject* station = Corvane::DOCore::FindObject(Corvane::DOCore::GetLocalStation());
  ASSERT_NE(station, nullptr);
  zyn::PlayerInfoList& records = zyn::GetPlayerInfoList();
  records.FillPool(2);
  // The next line takes element 0, so an empty pool has to stop the test here.
  ASSERT_GE(records.Pool().Count(), 1u);
  // The record is moved by hand from the pool to the remote list, as if a remote player had been
  // entered without a player information bound to it. It must leave the pool first, or it would
  // stand in both lists.
  zyn::PlayerInfo* record = records.Pool()[0];
  records.Pool().EraseAt(0);
  record->local = false;
  // The station's handle value is the key by which the leave operation finds the entry.
  record->networkId = station->PeekHandle().GetValue();
  records.Remote().PushBack(record);
  // Counted after the record was taken out, so its return must show as exactly one more.
  const uint32_t pooled = records.Pool().Count();

  // An operation without a station must be ignored. It runs first, while the entry is still in the
  // remote list and a wrong removal would show.
  Corvane::LeaveSessionOperation noStation(nullptr);
  sessions.OnStationOperation(noStation);
  EXPECT_EQ(records.FindByNetId(record->networkId), record) << "no station: nothing leaves";
  Corvane::LeaveSessionOperation leave(station);
  sessions.OnStationOperation(leave);
  // The id is taken from the station and not from the record, because the record belongs to the
  // pool again and its fields need not keep their values.
  EXPECT_EQ(records.FindByNetId(station->PeekHandle().GetValue()), nullptr);
  EXPECT_EQ(records.Pool().Count(), pooled + 1);
}

TEST_F(AdmissionFixture, AFullSessionAnswers22AndAStrangerStation7) {
  // The handle has the class of a station, but no such station was ever created in this world.
  const Corvane::DOHandle stranger = Corvane::DOHandle::Make(Corvane::Station::kClassId, 77);
  // Places are still free here, so the refusal can only concern the station itself.
  EXPECT_EQ(sessions.OnCreatePlayerInfoRequest(Request(stranger)), NetSessionManager::kRefusedInvalid);
  shell.maximumPlayers = 1;
  // Changing the shell's field alone does nothing to the session. The new limit of 1 arrives with
  // this call.
  sessions.ApplyGameMode();
  ASSERT_EQ(sessions.OnCreatePlayerInfoRequest(Request(Corvane::DOCore::GetLocalStation())), NetSessionManager::kAdmitted);
  // The same stranger now gets the other answer: with one of one place filled, the check for room
  // comes before the check of the station.
  EXPECT_EQ(sessions.OnCreatePlayerInfoRequest(Request(stranger)), NetSessionManager::kRefusedNoPlace);
}

TEST_F(AdmissionFixture, AClosingOrRankedCountingDownSessionRefuses) {
  zyn::NetSessionParams& params = sessions.GetSessionParams();
  params.SetFlag(NetSessionManager::kFlagRanked, true);
  // The host's own station would be admitted with a free place, as the first test shows, so the
  // ranked flag together with a running countdown is what refuses it.
  params.countdownTime = 5000;
  EXPECT_EQ(sessions.OnCreatePlayerInfoRequest(Request(Corvane::DOCore::GetLocalStation())),
            zyn::kJoinReasonRankedMatchInProgress);
  params.SetFlag(NetSessionManager::kFlagClosing, true);
  // The ranked flag and the countdown are still set, yet the answer is the one for closing.
  EXPECT_EQ(sessions.JoinCheck(), zyn::kJoinReasonSessionLost);
}

/// A shell whose level loads at once and whose player is ready at once; its modes vote for
/// ten seconds.
class ReadyLevelServices final : public zyn::NetMatchServices {
 public:
  bool FindMatchMode(uint32_t /*mode*/, zyn::MatchModeEntry& entry) override {
    // The expired team vote test depends on this length: it expects no decision in its first eight
    // one-second frames and one within twenty.
    entry.voteSeconds = 10;
    return true;
  }
  zyn::LobbyTimes GetLobbyTimes() override {
    zyn::LobbyTimes times;
    // A short countdown, so that a lone host reaches the level load well within the frames
    // RunUntil allows.
    times.minimumPlayersStart = 2.0f;
    return times;
  }
  zyn::TrackerState GetTrackerState() override { return tracker; }
  void SetTrackerState(zyn::TrackerState state) override { tracker = state; }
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
  bool SetLevelOfMap(uint32_t /*mode*/, uint16_t /*map*/) override { return true; }
  void RequestLevelLoad() override {}
  // Unlike most calls here this one has an effect, so the tracker does not stay at the main menu.
  // The match test later expects the session to have moved it on to kPlayGame.
  void SetLevelLoadPending() override { tracker = zyn::TrackerState::kLoadLevel; }
  bool IsLevelReady() override { return true; }
  bool IsLocalPlayerReady() override { return true; }
  void UnloadLevel() override {}
  void ResetIntros() override {}
  zyn::TrackerState tracker = zyn::TrackerState::kMainMenu;
};

/// A station that creates its own session: from Idle through the creation to the lobby.
struct CreationFixture : ::testing::Test {
  // Shell and services come before the scopes that install them, and those before the world, so
  // both outlive it. Nothing is hosted here: each test starts from Idle and creates or joins by
  // itself.
  LimitsShell shell;
  ReadyLevelServices services;
  zyn::ScopedService<zyn::NetShellServices> useShell{zyn::NetShellServicesSlot(), shell};
  zyn::ScopedService<zyn::NetMatchServices> useServices{zyn::NetMatchServicesSlot(), services};
  session_test::BasicNetSessionWorld<GameSessionsNetManager> world;
  NetSessionManager& sessions = world.manager.Sessions();
  /// The kit's clock (and with it the session clock) follows the world's; it goes before
  /// the world does, so the world's stop runs on the system's clock again.
  struct WorldKitTime final : Corvane::KitTimeSource {
    uint64_t ReadMilliseconds() override { return session_test::TestNow(); }
  } kitTime;
  Corvane::ScopedKitTimeSource useKitTime{&kitTime};

  /// Frames of the network manager until the session stands in the state.
  bool RunUntil(uint16_t state, uint64_t frameMs = 34) {
    // The 120 frames bound the wait: about 4 seconds of test time at 34 ms, 60 seconds at 500 ms.
    // The state is looked at only between frames, so one entered and left within a single frame is
    // missed.
    for (int frame = 0; frame < 120 && sessions.GetCurrentStateId() != state; ++frame) {
      // The clock moves before the manager's three steps, so they all see the new time of this
      // frame.
      world.Advance(frameMs);
      world.manager.PreUpdate();
      world.manager.PostUpdate();
      world.manager.Update();
    }
    return sessions.GetCurrentStateId() == state;
  }
};

TEST_F(CreationFixture, ACreatedSessionReachesTheLobbyWithTheHostsPlayer) {
  ASSERT_TRUE(sessions.CreateNamedSession("harbour", true));
  ASSERT_TRUE(RunUntil(NetSessionManager::kStateLobby)) << "stands in " << sessions.GetCurrentStateId();
  EXPECT_TRUE(zyn::NetManagerBase::IsHost());
  zyn::NetPlayerInfo* local = zyn::NetPlayerInfo::FindLocal();
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(sessions.GetSessionParams().TotalFilled(), 1u);
  EXPECT_EQ(sessions.GetSessionParams().hostState, NetSessionManager::kStateLobby);
  EXPECT_TRUE(local->HasFlag(0)) << "in the lobby";
  // Only the presence of both events is checked, not their order or number.
  for (uint32_t event : {dtp::kSessionPlayerJoined, dtp::kSessionCreated}) {
    EXPECT_NE(std::find(shell.notified.begin(), shell.notified.end(), event), shell.notified.end())
        << "the host's notifier hears " << std::hex << event;
  }
  char16_t text[16] = {};
  const Corvane::SessionDescription& description = Corvane::SessionDiscoveryTable::GetInstance()->GetDescription();
  ASSERT_TRUE(description.GetAttribute(u"SessionHostState", text, 16)) << "LAN searches read the host's attributes";
  // The attribute is the host state's id written as decimal text, so this also fixes the published
  // value of the lobby state.
  EXPECT_EQ(std::u16string(text), u"6");
  // The mode's strategy gives a player without a wish a random team.
  const int32_t team = sessions.GetSessionParams().AllianceToTeam(local->GetAlliance());
  // Because the team is drawn, either one is right. The attribute read next is chosen by the team
  // that came out.
  ASSERT_TRUE(team == 0 || team == 1) << "alliance " << local->GetAlliance();
  ASSERT_TRUE(description.GetAttribute(team == 0 ? u"FilledPublicTeam0Slots" : u"FilledPublicTeam1Slots", text, 16));
  EXPECT_EQ(std::u16string(text), u"1");
}

TEST_F(CreationFixture, ALoneHostCountsDownLoadsTheLevelAndStartsTheMatch) {
  ASSERT_TRUE(sessions.CreateNamedSession("harbour", true));
  ASSERT_TRUE(RunUntil(NetSessionManager::kStateLobby));
  // Steps of 500 ms let the countdown run out in few frames.
  ASSERT_TRUE(RunUntil(NetSessionManager::kStateLoadLevel, 500)) << "the minimum players' countdown runs out";
  // The level services only answer questions and report nothing, so the test itself tells the
  // session that the level is loaded and, further down, that the work after loading is done.
  sessions.LevelLoaded();
  ASSERT_TRUE(RunUntil(NetSessionManager::kStatePostLevelLoad));
  sessions.PostLevelLoadReady();
  ASSERT_TRUE(RunUntil(NetSessionManager::kStateInGame)) << "stands in " << sessions.GetCurrentStateId();
  EXPECT_EQ(services.tracker, zyn::TrackerState::kPlayGame);
  const zyn::NetPlayerInfo* local = zyn::NetPlayerInfo::FindLocal();
  ASSERT_NE(local, nullptr);
  EXPECT_TRUE(local->HasFlag(13)) << "in the match";

  sessions.RequestLeave();
  ASSERT_TRUE(RunUntil(NetSessionManager::kStateIdle)) << "stands in " << sessions.GetCurrentStateId();
  EXPECT_FALSE(zyn::NetManagerBase::IsOnline()) << "the last player's leave stops the network";
  EXPECT_EQ(sessions.GetSessionCom(), nullptr);
}

TEST_F(CreationFixture, TheEndOfARoundDecidesTheTeamVoteOnceEveryVoterVoted) {
  ASSERT_TRUE(sessions.CreateNamedSession("harbour", true));
  ASSERT_TRUE(RunUntil(NetSessionManager::kStateLobby));
  zyn::NetPlayerInfo* local = zyn::NetPlayerInfo::FindLocal();
  ASSERT_NE(local, nullptr);
  const int32_t team = local->GetTeamIndex();
  ASSERT_GE(team, 0);
  sessions.RequestTeamVote(team);
  EXPECT_TRUE(sessions.GetSessionParams().IsSet(NetSessionManager::kFlagTeamVote));
  sessions.ForceNextRequest();
  sessions.RequestState(NetSessionManager::kStateEndRound, 0);
  // A single update without moving the clock: the vote time cannot have run out, so the missing
  // decision below is due to the missing vote alone.
  sessions.Update();
  ASSERT_EQ(sessions.GetCurrentStateId(), NetSessionManager::kStateEndRound);
  EXPECT_EQ(sessions.GetSessionParams().teamVoteResult, 0) << "not everyone voted";
  local->SetVoteChoice(1);
  // Storing the choice does not decide anything yet. The event makes the session count again, and
  // with the only voter choosing 1 the majority is for a swap.
  sessions.RaiseEvent(dtp::kSessionPlayerInfoChanged, local);
  EXPECT_EQ(sessions.GetSessionParams().teamVoteResult, zyn::kTeamVoteSwapAlliance);
  sessions.ApplyTeamSwap();
  EXPECT_FALSE(sessions.GetSessionParams().IsSet(NetSessionManager::kFlagTeamVote));
  EXPECT_FALSE(local->HasVoted()) << "the votes are reset";
}

TEST_F(CreationFixture, AnExpiredTeamVoteIsDecidedWithoutTheMissingVotes) {
  ASSERT_TRUE(sessions.CreateNamedSession("harbour", true));
  ASSERT_TRUE(RunUntil(NetSessionManager::kStateLobby));
  sessions.RequestTeamVote(zyn::NetPlayerInfo::FindLocal()->GetTeamIndex());
  sessions.ForceNextRequest();
  sessions.RequestState(NetSessionManager::kStateEndRound, 0);
  // The loop waits for a result and not for a state, so RunUntil does not fit. Frames 0 to 7 cover
  // at most 8 of the 10 seconds and must stay undecided.
  for (int frame = 0; frame < 20 && sessions.GetSessionParams().teamVoteResult == 0; ++frame) {
    world.Advance(1000);
    world.manager.PreUpdate();
    world.manager.PostUpdate();
    world.manager.Update();
    if (frame < 8) {
      EXPECT_EQ(sessions.GetSessionParams().teamVoteResult, 0) << "frame " << frame;
    }
  }
  const int32_t result = sessions.GetSessionParams().teamVoteResult;
  // Nobody voted, so the count is a tie of 0 to 0, which is drawn. Either outcome is right, but
  // there must be one.
  EXPECT_TRUE(result == zyn::kTeamVoteKeepAlliance || result == zyn::kTeamVoteSwapAlliance) << result;
}

TEST_F(CreationFixture, AJoinCallRunsUnderTheLongerJoinTimeOutAndRestoresTheLayersOne) {
  // The time-out is a setting of the whole kit, so the test first makes sure that it starts from
  // the layer's default.
  ASSERT_EQ(Corvane::GetConnectionTimeout(), zyn::NetComLayer::kDefaultJoinTimeoutMs);
  zyn::NetSessionParams params;
  params.Init(true);
  params.linkType = zyn::NetSessionParams::kLinkLan;
  params.hostStationUrl = u"prudp:/address=127.0.0.1;port=9";  // nobody answers there
  ASSERT_TRUE(sessions.JoinSession(params, false, 0, 0));
  ASSERT_TRUE(RunUntil(NetSessionManager::kStateJoining));
  EXPECT_EQ(Corvane::GetConnectionTimeout(), zyn::NetSessionState_SessionJoin::kJoinCallTimeoutMs);
  sessions.RequestLeave();  // cancels the call, which reports at the latest when it times out
  // The longer frames are needed because the cancelled call may last until its time-out, which the
  // default 34 ms frames might not reach.
  ASSERT_TRUE(RunUntil(NetSessionManager::kStateIdle, 500)) << "stands in " << sessions.GetCurrentStateId();
  EXPECT_EQ(Corvane::GetConnectionTimeout(), zyn::NetComLayer::kDefaultJoinTimeoutMs);
}

}  // namespace
}  // namespace machine_test
