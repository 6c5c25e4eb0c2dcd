// The store join check over real store lobbies of an in-process store: the host's lobby
// keys let a guest of the same build join; a missing or unreadable key, another build and a
// full lobby fail with their reasons; a failed entry forgets the lobby. And the store forms
// of creating and leaving off the network return to Idle.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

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

struct LobbyFixture : ::testing::Test {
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
    ASSERT_NE(lobby, 0u);
  }
  /// The guest's entry and its check.
  zyn::StoreJoinOutcome GuestJoins(platform::StoreNetworking& user) {
    platform::ScopedStoreNetworking use(&user);
    NetPCSessionManager sessions;
    sessions.Initialize();
    auto join = std::make_unique<zyn::JoinPCSessionTask>(lobby);
    join->SetDeleteWhenDone(false);
    lists.Add(join.get(), true);
    pc_test::RunFrames(lists, user, 3);
    const zyn::StoreJoinOutcome outcome = sessions.StoreJoinCheck(*join, false);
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
  EXPECT_EQ(lastOwner, kHost);
}

TEST_F(LobbyFixture, MissingOrUnreadableKeysFailWithReasonTwo) {
  MakeLobby(4, NetSessionParams::kDefaultBuildId);
  host.SetLobbyData(lobby, zyn::kKeyMountedBitFlags, "");
  EXPECT_EQ(GuestJoins(guest).reason, zyn::kJoinReasonInitFailed);
  host.SetLobbyData(lobby, zyn::kKeyMountedBitFlags, "0");
  host.SetLobbyData(lobby, zyn::kKeyHostState, "six");
  platform::InProcessStore::User& third = hub.AddUser(77);
  EXPECT_EQ(GuestJoins(third).reason, zyn::kJoinReasonInitFailed);
}

TEST_F(LobbyFixture, AnotherBuildFailsWith15) {
  MakeLobby(4, NetSessionParams::kDefaultBuildId + 1);
  const zyn::StoreJoinOutcome outcome = GuestJoins(guest);
  EXPECT_EQ(outcome.action, Action::kFail);
  EXPECT_EQ(outcome.reason, zyn::kJoinReasonIncompatibleBuildId);
}

TEST_F(LobbyFixture, AFullLobbyFailsWith22AndIsForgotten) {
  MakeLobby(1, NetSessionParams::kDefaultBuildId);
  const zyn::StoreJoinOutcome outcome = GuestJoins(guest);
  EXPECT_EQ(outcome.reason, zyn::kJoinReasonSessionFull);
  EXPECT_EQ(lastLobby, NetSessionParams::kInvalidStoreId);
}

TEST(NetPCSessionStates, StoreCreationAndJoinWithoutANetworkReturnToIdle) {
  NetPCSessionManager sessions;
  sessions.Initialize();
  NetSessionParams params;
  params.Init(true);
  params.linkType = NetSessionParams::kLinkStore;
  ASSERT_TRUE(sessions.CreateSession(params, 0));
  sessions.Update();
  sessions.Update();
  EXPECT_EQ(sessions.GetCurrentStateId(), NetPCSessionManager::kStateIdle);
  params.lobbyId = 500;
  ASSERT_TRUE(sessions.JoinSession(params, false, 0, 0));
  for (int i = 0; i < 4; ++i) sessions.Update();
  EXPECT_EQ(sessions.GetCurrentStateId(), NetPCSessionManager::kStateIdle);
  EXPECT_EQ(sessions.GetSessionParams().lobbyId, NetSessionParams::kInvalidStoreId) << "the lobby is left";
}

}  // namespace
