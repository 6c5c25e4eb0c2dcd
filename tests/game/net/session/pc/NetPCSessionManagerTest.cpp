// The PC session manager off the network over an in-process store: the command line's lobby
// and the overlay's join requests become invitations one frame at a time, the store's
// states get their store names only for store sessions, and the overlay opens only with a
// store; the shell's frame request carries out the pending lobby join.

#include "game/net/session/pc/NetPCSessionManager.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/statics/Service.h"
#include "game/net/session/matching/MatchmakingServices.h"
#include "game/net/session/pc/NetPCSessionStates.h"
#include "game/net/session/pc/PCSessionRequests.h"
#include "net/objects/builtin/Station.h"
#include "platform/store/InProcessStore.h"

namespace {

using zyn::NetPCSessionManager;

TEST(NetPCSessionManager, TheCommandLinesLobbyBecomesAnInvitationAtTheFirstFrame) {
  NetPCSessionManager sessions("vallorn -nolauncher +connect_lobby 123");
  // Initialize turns the command line into a pending request, and a separate call turns that into
  // a held invitation. No store is set up here, so neither step needs one.
  sessions.Initialize();
  ASSERT_TRUE(sessions.HasPendingJoinRequest());
  EXPECT_EQ(sessions.GetPendingLobby(), 123u);
  // The command line names a lobby but no friend, so the friend stays 0; a request from the
  // overlay carries both.
  EXPECT_EQ(sessions.GetPendingFriend(), 0u);
  sessions.ProcessPendingJoinRequest();
  EXPECT_FALSE(sessions.HasPendingJoinRequest());
  ASSERT_NE(sessions.GetInvites().Held(), nullptr);
  EXPECT_EQ(sessions.GetInvites().Held()->params.lobbyId, 123u);
  EXPECT_EQ(sessions.GetInvites().Held()->params.linkType, zyn::NetSessionParams::kLinkStore);
}

TEST(NetPCSessionManager, TheShellsFrameRequestCarriesOutTheCommandLinesLobbyJoin) {
  NetPCSessionManager sessions("vallorn -nolauncher +connect_lobby 123");
  sessions.Initialize();
  zyn::PCSessionRequests requests(sessions);
  const uint16_t before = sessions.GetCurrentStateId();
  requests.FinishLoadState();
  EXPECT_EQ(sessions.GetCurrentStateId(), before) << "no level loads: nothing to finish";
  ASSERT_TRUE(sessions.HasPendingJoinRequest());
  requests.RunPendingLobbyJoin();
  EXPECT_FALSE(sessions.HasPendingJoinRequest());
  ASSERT_NE(sessions.GetInvites().Held(), nullptr);
  EXPECT_EQ(sessions.GetInvites().Held()->params.lobbyId, 123u);
}

TEST(NetPCSessionManager, ACommandLineWithoutALobbyJoinsNothing) {
  // The last line has 33 digits, more than the parser takes, so it leaves no request, just as a
  // missing number does.
  for (const char* line : {"vallorn +connect_lobby", "vallorn", "+connect_lobby 123456789012345678901234567890123"}) {
    NetPCSessionManager sessions(line);
    sessions.Initialize();
    EXPECT_FALSE(sessions.HasPendingJoinRequest()) << line;
  }
}

TEST(NetPCSessionManager, AnOverlayJoinRequestWaitsWhileAnInvitationIsHeld) {
  platform::InProcessStore hub;
  platform::InProcessStore::User& user = hub.AddUser(11);
  platform::ScopedStoreNetworking use(&user);
  NetPCSessionManager sessions;
  sessions.Initialize();
  user.QueueJoinRequest(500, 12);
  // The queued request is delivered to the manager while the callbacks run, so this must come
  // before the check for a pending one.
  user.RunCallbacks();
  ASSERT_TRUE(sessions.HasPendingJoinRequest());
  EXPECT_EQ(sessions.GetPendingFriend(), 12u);
  sessions.ProcessPendingJoinRequest();
  ASSERT_NE(sessions.GetInvites().Held(), nullptr);
  EXPECT_EQ(sessions.GetInvites().Held()->inviter, 12u);
  // One pending request and one held invitation can exist side by side. Lobby 501 stays pending
  // while lobby 500 is held; replacing it would lose the first invitation.
  sessions.OnJoinRequested(501, 13);
  sessions.ProcessPendingJoinRequest();
  EXPECT_TRUE(sessions.HasPendingJoinRequest()) << "the held invitation comes first";
  EXPECT_EQ(sessions.GetInvites().Held()->params.lobbyId, 500u);
}

TEST(NetPCSessionManager, StoreSessionsUseTheStoresStateNames) {
  NetPCSessionManager sessions;
  sessions.Initialize();
  EXPECT_STREQ(sessions.GetState(3)->GetName(), " Searching");
  zyn::NetSessionParams params;
  params.Init(true);
  params.linkType = zyn::NetSessionParams::kLinkStore;
  ASSERT_TRUE(sessions.CreateSession(params, 0));
  EXPECT_STREQ(sessions.GetState(4)->GetName(), "Steam Creating Session");
  EXPECT_STREQ(sessions.GetState(5)->GetName(), "Steam Joining Session");
  EXPECT_STREQ(sessions.GetState(7)->GetName(), "Steam Load Level");
  EXPECT_STREQ(sessions.GetState(15)->GetName(), "Steam Leaving Session");
  sessions.GetSessionParams().linkType = zyn::NetSessionParams::kLinkLan;
  // The states are chosen by link type when they are installed, so a changed type needs this
  // explicit call; CreateSession above brought in the store's states without one.
  sessions.InstallPlatformStates();
  EXPECT_STREQ(sessions.GetState(4)->GetName(), "Creating Session");
  EXPECT_STREQ(sessions.GetState(15)->GetName(), "Leaving Session");
}

TEST(NetPCSessionManager, TheInviteOverlayNeedsAStore) {
  NetPCSessionManager sessions;
  sessions.Initialize();
  EXPECT_FALSE(sessions.OpenInviteOverlay());
  platform::InProcessStore hub;
  // The same manager now succeeds, so the store is looked up at the call and not fixed by
  // Initialize, which ran without one.
  platform::ScopedStoreNetworking use(&hub.AddUser(11));
  EXPECT_TRUE(sessions.OpenInviteOverlay());
}

}  // namespace

namespace {

TEST(NetPCSessionState_LoadLevel, AClientWaitsForTheHostsMarkBeforeItsLoadIsHandled) {
  zyn::NetPCSessionManager sessions;
  sessions.Initialize();
  zyn::NetSessionParams params;
  params.Init(true);
  params.linkType = zyn::NetSessionParams::kLinkStore;
  params.lobbyId = 500;
  ASSERT_TRUE(sessions.JoinSession(params, false, 0, 0));
  // The test jumps straight to the load instead of passing through joining. The request is carried
  // out by the next Update, and the assertion after it stops the test if the state did not change.
  sessions.ForceNextRequest();
  sessions.RequestState(zyn::NetPCSessionManager::kStateLoadLevel, 0);
  sessions.Update();
  ASSERT_EQ(sessions.GetCurrentStateId(), zyn::NetPCSessionManager::kStateLoadLevel);
  const auto* load = dynamic_cast<const zyn::NetPCSessionState_LoadLevel*>(sessions.GetState(7));
  ASSERT_NE(load, nullptr);
  EXPECT_FALSE(load->IsHandled());
  // The test sets the mark in the host's place. The load state finds it in the session's
  // parameters at the next Update, then adds its own handled flag there.
  sessions.GetSessionParams().SetFlag(zyn::NetPCSessionState_LoadLevel::kFlagLoadStarted, true);
  sessions.Update();
  EXPECT_TRUE(load->IsHandled());
  EXPECT_TRUE(sessions.GetSessionParams().IsSet(zyn::NetPCSessionState_LoadLevel::kFlagLoadHandled));
}

/// Online option 4 set, counting how often the level load asks for it.
class MigratingOptions final : public zyn::MatchmakingServices {
 public:
  // Only MigratesAtLevelLoad matters to the test below. The other answers are empty: no rules, no
  // maps, zero times and counts.
  bool FindTeamRules(uint32_t /*mode*/, zyn::TeamRules& /*rules*/) override { return false; }
  float QuickMatchSeconds() override { return 0.0f; }
  float QuickMatchRetrySeconds() override { return 0.0f; }
  uint32_t QuickMatchSearchCount() override { return 0; }
  uint32_t CollectGameModeWeights(zyn::GameModeWeight* /*out*/, uint32_t /*capacity*/) override { return 0; }
  uint32_t GetMapCount(uint32_t /*mode*/) override { return 0; }
  uint16_t GetMapId(uint32_t /*mode*/, uint32_t /*index*/) override { return 0; }
  uint8_t CurrentUserIndex() override { return 0; }
  void SendQuickMatchTelemetry(const zyn::QuickMatchTelemetry& /*record*/) override {}
  bool MigratesAtLevelLoad() override {
    ++asked;
    return true;
  }
  int asked = 0;
};

TEST(NetPCSessionState_LoadLevel, TheHostOfAPublicMatchOffersItsLoadOnceAndMarksItWhenNobodyTakesIt) {
  for (const bool privateMatch : {false, true}) {
    // Fresh for each pass, so the count starts at 0. The order of declaration matters: destruction
    // runs in reverse, so the manager goes while the service is still installed, and the
    // installation ends before the options object does.
    MigratingOptions options;
    zyn::ScopedService<zyn::MatchmakingServices> useOptions{zyn::MatchmakingServicesSlot(), options};
    zyn::NetPCSessionManager sessions;
    sessions.Initialize();
    zyn::NetSessionParams params;
    params.Init(true);
    params.linkType = zyn::NetSessionParams::kLinkStore;
    params.SetFlag(zyn::NetSessionParams::kFlagPrivate, privateMatch);
    ASSERT_TRUE(sessions.CreateSession(params, 0));
    sessions.ForceNextRequest();
    sessions.RequestState(zyn::NetPCSessionManager::kStateLoadLevel, 0);
    sessions.Update();
    // Two frames are run, yet the count is 1 for a public match, so the offer is not repeated each
    // frame. For a private match the option is not asked for at all, and the load still ends
    // handled.
    sessions.Update();
    const auto* load = dynamic_cast<const zyn::NetPCSessionState_LoadLevel*>(sessions.GetState(7));
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(options.asked, privateMatch ? 0 : 1) << "private " << privateMatch;
    EXPECT_TRUE(load->IsHandled()) << "no station to hand it to: the host loads";
  }
}

}  // namespace

namespace {

TEST(NetPCSessionManager, TheCommandLinesLobbyIsJoinedAsAnInvitation) {
  platform::InProcessStore hub;
  platform::ScopedStoreNetworking use(&hub.AddUser(11));
  zyn::NetPCSessionManager sessions("vallorn +connect_lobby 123");
  sessions.Initialize();
  sessions.ProcessPendingJoinRequest();
  // The invitation is taken here, one step after it was made: lobby 123 reaches the session's own
  // parameters and the joining state is requested, which is then pending and not yet current.
  sessions.Update();
  EXPECT_EQ(sessions.GetInvites().Held(), nullptr) << "taken";
  EXPECT_TRUE(sessions.GetJoinRequest().invited);
  EXPECT_EQ(sessions.GetSessionParams().lobbyId, 123u);
  EXPECT_EQ(sessions.GetPendingStateId(), zyn::NetPCSessionManager::kStateJoining);
  EXPECT_STREQ(sessions.GetState(zyn::NetPCSessionManager::kStateJoining)->GetName(), "Steam Joining Session");
}

}  // namespace

namespace {

TEST(NetPCSessionManager, ALobbyIsHandedOnlyToAStationOfTheSession) {
  platform::InProcessStore hub;
  // A store is active, so the refusals below come from the handles: first an empty one, then one
  // of the station class with number 9, which is no station of this session.
  platform::ScopedStoreNetworking use(&hub.AddUser(11));
  zyn::NetPCSessionManager sessions;
  sessions.Initialize();
  EXPECT_FALSE(sessions.MigrateSessionToStation(Corvane::DOHandle(), nullptr));
  EXPECT_FALSE(sessions.MigrateSessionToStation(Corvane::DOHandle::Make(Corvane::Station::kClassId, 9), nullptr));
}

}  // namespace

namespace {

using zyn::NetSessionParams;
using zyn::SessionParameters;

/// A store session of mode 3 found by a search, hosted by `host` in lobby `lobby`.
NetSessionParams FoundLobby(uint64_t lobby, const char* host, uint32_t mode = 3) {
  NetSessionParams found;
  found.Init(true);
  found.linkType = NetSessionParams::kLinkStore;
  found.lobbyId = lobby;
  // The default mode is the one the fixture asks for, so a found session fits the ask's mode
  // unless a test names another.
  found.gameMode = mode;
  found.SetHostUserName(host);
  return found;
}

struct ShellRequestsFixture : ::testing::Test {
  // Declared before requests, which is built from it: members are constructed in declaration
  // order.
  NetPCSessionManager sessions;
  zyn::PCSessionRequests requests{sessions};
  SessionParameters ask;
  ShellRequestsFixture() {
    sessions.Initialize();
    ask.gameMode = 3;
  }
};

TEST(SessionParamsOfShell, TheShellsKindModeMapAndNameBecomeTheManagers) {
  struct Case {
    int32_t kind;
    int32_t mapId;
    const char* session;
    int32_t linkType;
    uint16_t map;
    const char* name;
  };
  // Kind 1 gives a LAN session, 2 and 0 a store session. Map numbers that do not fit 16 bits
  // become no map; 0x10000 simply cut to 16 bits would be map 0. A name over the limit gives an
  // empty name, not a shortened one.
  const Case cases[] = {
      {2, 0xFF01, "", NetSessionParams::kLinkStore, 0xFF01, ""},
      {1, 0xFFFF, "harbour", NetSessionParams::kLinkLan, NetSessionParams::kNoMap, "harbour"},
      {0, -1, "", NetSessionParams::kLinkStore, NetSessionParams::kNoMap, ""},
      {2, 0x10000, "a session name far longer than the sixty-three characters it may have", NetSessionParams::kLinkStore,
       NetSessionParams::kNoMap, ""},
  };
  for (const Case& c : cases) {
    SessionParameters shell;
    shell.kind = c.kind;
    shell.gameMode = 3;
    shell.mapId = c.mapId;
    shell.session = c.session;
    const NetSessionParams params = zyn::SessionParamsOfShell(shell);
    EXPECT_EQ(params.linkType, c.linkType) << c.kind;
    EXPECT_EQ(params.gameMode, 3u);
    EXPECT_EQ(params.GetMap(0), c.map) << c.mapId;
    EXPECT_STREQ(params.sessionName, c.name);
    EXPECT_TRUE(params.creator);
  }
}

TEST_F(ShellRequestsFixture, TheShellsCreateMakesThisStationHostOfTheModesSession) {
  ask.kind = 2;
  ask.mapId = 0xFF00;
  ASSERT_TRUE(requests.CreateSession(ask));
  // The state is still pending, while the hosting role and the parameters are already set by the
  // request itself, before any Update.
  EXPECT_EQ(sessions.GetPendingStateId(), NetPCSessionManager::kStateCreating);
  EXPECT_TRUE(sessions.IsHosting());
  EXPECT_EQ(sessions.GetSessionParams().gameMode, 3u);
  EXPECT_EQ(sessions.GetSessionParams().GetMap(0), 0xFF00);
}

TEST_F(ShellRequestsFixture, AJoinSearchesUntilASessionOfTheModeIsFoundThenJoinsIt) {
  ASSERT_TRUE(requests.RequestJoin(ask));
  EXPECT_EQ(sessions.GetPendingStateId(), NetPCSessionManager::kStateSearchingStore);
  EXPECT_TRUE(requests.RequestJoin(ask)) << "the search runs: nothing new";
  sessions.Update();
  sessions.Update();  // no network manager: the search ends with nothing
  ASSERT_TRUE(sessions.IsIdle());
  requests.RunPendingLobbyJoin();
  EXPECT_EQ(sessions.GetPendingStateId(), NetPCSessionManager::kStateNone) << "nothing found, nothing joined";

  // Sessions are already at hand, so RequestJoin goes to joining without a new search. Lobby 400
  // is of mode 4 and is passed over for 500, of mode 3.
  sessions.SetSearchResults({FoundLobby(400, "Bea", 4), FoundLobby(500, "Ada")});
  ASSERT_TRUE(requests.RequestJoin(ask));
  EXPECT_EQ(sessions.GetPendingStateId(), NetPCSessionManager::kStateJoining);
  EXPECT_EQ(sessions.GetSessionParams().lobbyId, 500u) << "the first of the mode";
  EXPECT_FALSE(sessions.IsHosting());
}

TEST_F(ShellRequestsFixture, ANamedHostIsJoinedOnlyWhenASearchFindsIt) {
  ask.searchKind = 2;
  ask.host = "Cai";
  sessions.SetSearchResults({FoundLobby(500, "Ada")});
  // Ada's session has the right mode but not the host asked for, so a search starts instead of a
  // join.
  ASSERT_TRUE(requests.RequestJoin(ask));
  EXPECT_EQ(sessions.GetPendingStateId(), NetPCSessionManager::kStateSearchingStore) << "Ada is not asked for";
  sessions.Update();
  sessions.Update();
  ASSERT_TRUE(sessions.IsIdle());
  sessions.SetSearchResults({FoundLobby(500, "Ada"), FoundLobby(600, "Cai")});
  // No new ask is made: the one from RequestJoin is still held and is matched against the new
  // results, so lobby 600 is joined although 500 comes first.
  requests.RunPendingLobbyJoin();  // the frame the search ended
  EXPECT_EQ(sessions.GetPendingStateId(), NetPCSessionManager::kStateJoining);
  EXPECT_EQ(sessions.GetSessionParams().lobbyId, 600u);
}

TEST_F(ShellRequestsFixture, AResetSearchForgetsTheFoundSessionsAndTheAsk) {
  ASSERT_TRUE(requests.RequestJoin(ask));
  sessions.Update();
  sessions.Update();
  requests.ResetSearch();
  // A fitting session is put in after the reset, because with an empty list nothing would be
  // joined even if the ask had survived.
  sessions.SetSearchResults({FoundLobby(500, "Ada")});
  requests.RunPendingLobbyJoin();
  EXPECT_EQ(sessions.GetPendingStateId(), NetPCSessionManager::kStateNone) << "the ask was reset";
  requests.ResetSearch();
  EXPECT_TRUE(sessions.GetFoundSessions().empty());
}

TEST_F(ShellRequestsFixture, ALoadIsConfirmedOnlyInASessionPastItsLobby) {
  EXPECT_FALSE(requests.ConfirmsSession()) << "off the network";
  sessions.ForceNextRequest();
  // The load state is requested without CreateSession or JoinSession, so the station has no role
  // in a session; reaching the state is not enough to confirm the load.
  sessions.RequestState(NetPCSessionManager::kStateLoadLevel, 0);
  sessions.Update();
  EXPECT_FALSE(requests.ConfirmsSession()) << "still no host or client";
}

}  // namespace
