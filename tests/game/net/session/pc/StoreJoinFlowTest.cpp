// The store join check over real store lobbies of an in-process store: the host's lobby
// keys let a guest of the same build join; a missing or unreadable key, another build and a
// full lobby fail with their reasons; a failed entry forgets the lobby. And the store forms
// of creating and leaving off the network return to Idle.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/statics/Service.h"
#include "game/net/services/NetShellServices.h"
#include "game/net/session/JoinFailure.h"
#include "game/net/session/NetTaskLists.h"
#include "game/net/session/pc/LobbyData.h"
#include "game/net/session/pc/NetPCSessionManager.h"
#include "game/net/store/StoreSessionTasks.h"
#include "platform/store/InProcessStore.h"
#include "tests/game/net/session/pc/StoreLobbies.h"

namespace {

using zyn::NetPCSessionManager;
using zyn::NetSessionParams;
using zyn::NetTask;
using Action = zyn::StoreJoinOutcome::Action;

using pc_test::kGuest;
using pc_test::kHost;

/// Records whether the quit blocker of a held store lobby is held.
class QuitBlockShell final : public zyn::NetShellServices {
 public:
  bool FindGameModeLimits(uint32_t /*mode*/, zyn::GameModeLimits& /*limits*/) override { return false; }
  void SetGameLevelName(const char* /*name*/) override {}
  void SetLevelNameBuffer(const char* /*name*/) override {}
  void DrawDebugLine(const char* /*text*/, int32_t /*x*/, int32_t& /*y*/) override {}
  bool IsUserSignedInOnline() override { return false; }
  bool IsLeavingNetGame() override { return false; }
  void ReturnToMainMenu(int32_t /*kind*/, int32_t /*reason*/) override {}
  const char* LocalizeString(const char* textId) override { return textId; }
  bool FindInactivitySeconds(float* /*seconds*/) override { return false; }
  void NotifySessionEvent(uint32_t /*event*/) override {}
  // Keeps the last value alone, so a test sees whether the blocker is held at the end and not how
  // often it was taken or released.
  void HoldStoreLobbyQuitBlocker(bool held) override { blocked = held; }
  bool blocked = false;
};

// Later members refer to earlier ones: the slot to `shell`, and both users to `hub`, which owns
// them. Changing the order of the declarations would use them before they are built.
struct LobbyFixture : ::testing::Test {
  QuitBlockShell shell;
  zyn::ScopedService<zyn::NetShellServices> useShell{zyn::NetShellServicesSlot(), shell};
  platform::InProcessStore hub;
  platform::InProcessStore::User& host = hub.AddUser(kHost);
  platform::InProcessStore::User& guest = hub.AddUser(kGuest);
  zyn::NetTaskLists lists;
  uint64_t lobby = 0;

  /// The host's lobby for `members`, with its keys.
  void MakeLobby(uint32_t members, uint32_t buildId) {
    NetSessionParams params;
    params.Init(true);
    params.maximumPlayers = members;
    params.gameMode = 3;
    params.buildId = buildId;
    params.hostState = 6;
    lobby = pc_test::MakeLobby(lists, host, params);
    // In a helper, ASSERT_NE returns from the helper and not from the test, so after a failure
    // here the test body still runs on, with a lobby of 0.
    ASSERT_NE(lobby, 0u);
  }
  /// The guest's entry and its check.
  zyn::StoreJoinOutcome GuestJoins(platform::StoreNetworking& user) {
    // The user's store is current just for this call, so one test can let several users join in
    // turn.
    platform::ScopedStoreNetworking use(&user);
    // A new manager for each entry, so nothing from an earlier join is left in its session
    // parameters.
    NetPCSessionManager sessions;
    sessions.Initialize();
    auto join = std::make_unique<zyn::JoinPCSessionTask>(lobby);
    // The unique_ptr owns the task, so the lists must not delete it as well; the check below also
    // needs it after it has finished.
    join->SetDeleteWhenDone(false);
    lists.Add(join.get(), true);
    pc_test::RunFrames(lists, user, 3);
    const zyn::StoreJoinOutcome outcome = sessions.StoreJoinCheck(*join, false);
    // The manager ends with this function, so the lobby and owner are copied out for the tests to
    // compare.
    lastLobby = sessions.GetSessionParams().lobbyId;
    lastOwner = sessions.GetSessionParams().lobbyOwnerId;
    return outcome;
  }
  uint64_t lastLobby = 0;
  uint64_t lastOwner = 0;
};

TEST_F(LobbyFixture, AGuestOfTheSameBuildGoesOnToTheNetworkJoin) {
  MakeLobby(4, NetSessionParams::kDefaultBuildId);
  const zyn::StoreJoinOutcome outcome = GuestJoins(guest);
  EXPECT_EQ(outcome.action, Action::kStartNetworkJoin);
  EXPECT_EQ(lastLobby, lobby);
  // The guest's task was given the lobby id alone, so the owner must have been found out during
  // the entry and the check.
  EXPECT_EQ(lastOwner, kHost);
  EXPECT_TRUE(shell.blocked) << "the entered lobby holds off a quit";
}

TEST_F(LobbyFixture, MissingOrUnreadableKeysFailWithReasonTwo) {
  MakeLobby(4, NetSessionParams::kDefaultBuildId);
  // An empty value has to count like a key that is not there, and so fail the join.
  host.SetLobbyData(lobby, zyn::kKeyMountedBitFlags, "");
  EXPECT_EQ(GuestJoins(guest).reason, zyn::kJoinReasonInitFailed);
  // The first key is made readable again, which leaves the host state as the one broken key. "six"
  // is present but is not a number, so this covers the unreadable case and not the missing one.
  host.SetLobbyData(lobby, zyn::kKeyMountedBitFlags, "0");
  host.SetLobbyData(lobby, zyn::kKeyHostState, "six");
  // The guest has already entered this lobby, so a user who has not is taken for the second entry.
  // With four places the host, the guest and this one all fit, and a full lobby cannot be the
  // reason.
  platform::InProcessStore::User& third = hub.AddUser(77);
  EXPECT_EQ(GuestJoins(third).reason, zyn::kJoinReasonInitFailed);
}

TEST_F(LobbyFixture, AnotherBuildFailsWith15) {
  // One above the default build, with the other keys as in the passing test, so the build is the
  // one thing that can fail the check.
  MakeLobby(4, NetSessionParams::kDefaultBuildId + 1);
  const zyn::StoreJoinOutcome outcome = GuestJoins(guest);
  EXPECT_EQ(outcome.action, Action::kFail);
  EXPECT_EQ(outcome.reason, zyn::kJoinReasonIncompatibleBuildId);
}

TEST_F(LobbyFixture, AFullLobbyFailsWith22AndIsForgotten) {
  // The host takes the single place, so the guest's entry is refused by the store itself before
  // any key is looked at.
  MakeLobby(1, NetSessionParams::kDefaultBuildId);
  const zyn::StoreJoinOutcome outcome = GuestJoins(guest);
  EXPECT_EQ(outcome.reason, zyn::kJoinReasonSessionFull);
  // The manager must not keep the id of a lobby it never got into, and the quit blocker must not
  // be taken for it either.
  EXPECT_EQ(lastLobby, NetSessionParams::kInvalidStoreId);
  EXPECT_FALSE(shell.blocked) << "no lobby entered";
}

TEST(NetPCSessionStates, StoreCreationAndJoinWithoutANetworkReturnToIdle) {
  QuitBlockShell shell;
  // Starts as held, so the false expected at the end has to come from a release and cannot be the
  // initial value.
  shell.blocked = true;
  zyn::ScopedService<zyn::NetShellServices> useShell{zyn::NetShellServicesSlot(), shell};
  NetPCSessionManager sessions;
  sessions.Initialize();
  NetSessionParams params;
  params.Init(true);
  params.linkType = NetSessionParams::kLinkStore;
  // The creation is accepted although no network is there; it fails later, during the updates, and
  // the manager has to find its way back to Idle.
  ASSERT_TRUE(sessions.CreateSession(params, 0));
  sessions.Update();
  sessions.Update();
  EXPECT_EQ(sessions.GetCurrentStateId(), NetPCSessionManager::kStateIdle);
  // The same parameters are used again with a lobby id, which works because the failed creation
  // left the manager in Idle and ready for a join.
  params.lobbyId = 500;
  ASSERT_TRUE(sessions.JoinSession(params, false, 0, 0));
  for (int i = 0; i < 4; ++i) sessions.Update();
  EXPECT_EQ(sessions.GetCurrentStateId(), NetPCSessionManager::kStateIdle);
  EXPECT_EQ(sessions.GetSessionParams().lobbyId, NetSessionParams::kInvalidStoreId) << "the lobby is left";
  EXPECT_FALSE(shell.blocked) << "and a quit may come again";
}

}  // namespace
