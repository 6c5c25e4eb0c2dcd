// The session's replicated game object: its master made at the session's start, the
// station-operation callback, a lost connection's warning and return to the main menu, the
// kick and logout calls with the checks of what the wire names, and the unit actions.

#include "game/net/objects/NetGame.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "game/net/manager/NetGameObjects.h"
#include "game/net/manager/NetManager.h"
#include "game/net/services/NetShellServices.h"
#include "net/objects/DOCore.h"
#include "tests/game/net/session/NetSessionWorld.h"

namespace session_test {
namespace {

using zyn::NetGame;

/// The top-level state the test sets; the returns and texts it was asked for.
class RecordingShell final : public zyn::NetShellServices {
 public:
  bool FindGameModeLimits(uint32_t, zyn::GameModeLimits&) override { return false; }
  void SetGameLevelName(const char*) override {}
  void SetLevelNameBuffer(const char*) override {}
  void DrawDebugLine(const char*, int32_t, int32_t&) override {}
  bool IsUserSignedInOnline() override { return false; }
  // The one query whose answer a test changes; it decides whether a lost connection is handled at
  // all.
  bool IsLeavingNetGame() override { return leaving; }
  void ReturnToMainMenu(int32_t kind, int32_t reason) override { returns.push_back({kind, reason}); }
  bool FindInactivitySeconds(float* /*seconds*/) override { return false; }
  void NotifySessionEvent(uint32_t /*event*/) override {}
  void HoldStoreLobbyQuitBlocker(bool /*held*/) override {}
  // Returns the id itself in place of a translation and records it, so an empty list proves that
  // no text was looked up.
  const char* LocalizeString(const char* textId) override {
    texts.push_back(textId);
    return textId;
  }
  bool leaving = false;
  std::vector<std::pair<int32_t, int32_t>> returns;
  std::vector<std::string> texts;
};

/// One player's information object as the test scripts it; the players that left.
class ScriptedPlayers final : public zyn::NetGameObjects {
 public:
  bool IsReplicatedCharacter(const zyn::Instance&) override { return false; }
  zyn::NetObject* CreateCharacterObject(zyn::Instance&) override { return nullptr; }
  zyn::NetObject* CreateInstanceObject(zyn::Instance&, bool) override { return nullptr; }
  bool AnyPlayerWithFlag(uint32_t) override { return false; }
  bool FindPlayerOfStation(uint32_t, zyn::HostCandidateFacts&) override { return false; }
  void* GetLocalPlayerInfo() override { return nullptr; }
  void TunePlayerDataSets(uint32_t, uint32_t) override {}
  // Knows a single handle. For any other it answers false and leaves the facts untouched. The
  // facts are copied at the time of the call, so a test can change the player between two calls.
  bool FindPlayerInfo(Corvane::DOHandle playerInfo, zyn::PlayerInfoFacts& facts) override {
    if (playerInfo != known) return false;
    facts = player;
    return true;
  }
  void LeavePlayer(Corvane::DOHandle playerInfo) override { left.push_back(playerInfo); }

  Corvane::DOHandle known{0x1234};
  zyn::PlayerInfoFacts player;
  std::vector<Corvane::DOHandle> left;
};

class NetGameTest : public ::testing::Test {
 protected:
  BasicNetSessionWorld<zyn::NetManager> world;
  RecordingShell shell;
  ScriptedPlayers players;
  zyn::NotificationDisplayManagerBase notifications;
  // The two scoped services are declared after the objects they install and so are destroyed
  // before them. The world comes first in the class: it is built before the services are in place
  // and torn down after they are gone.
  zyn::ScopedService<zyn::NetShellServices> useShell{zyn::NetShellServicesSlot(), shell};
  zyn::ScopedService<zyn::NetGameObjects> usePlayers{zyn::NetGameObjectsSlot(), players};

  // A notification may wait in the queue or already be the current one. Adding both gives the same
  // number wherever it is, so a test need not know when it moves.
  uint32_t Shown() const { return notifications.QueuedCount() + (notifications.Current() != nullptr ? 1u : 0u); }
};

TEST_F(NetGameTest, TheSessionsStartMakesTheCurrentMasterWithTheGameNotOver) {
  EXPECT_EQ(NetGame::GetCurrent(), nullptr);
  ASSERT_TRUE(world.Host());
  NetGame* game = NetGame::GetCurrent();
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(game->IsADuplicationMaster());
  EXPECT_FALSE(game->m_dsInfo.m_bGameOver);
  // The master sits at a fixed handle, which is why a second CreateMaster below gets null for as
  // long as the first one exists.
  EXPECT_EQ(game->PeekHandle(), Corvane::_DO_NetGame::GetWellKnownHandle().GetHandle());
  ASSERT_NE(game->GetStationOperationCallback(), nullptr);
  EXPECT_EQ(game->GetStationOperationCallback()->GetPriority(), zyn::StationOperationCallback::kOrder);
  EXPECT_EQ(NetGame::CreateMaster(), nullptr) << "the well-known slot is taken";
  NetGame::DeleteMaster();
  // GetCurrent gives null both before a session starts and after the master is deleted, so its
  // callers have to check it.
  EXPECT_EQ(NetGame::GetCurrent(), nullptr) << "deleted on its master";
  NetGame::DeleteMaster();  // none left: nothing
}

TEST_F(NetGameTest, ALostConnectionShowsItsReasonsWarningAndReturnsToTheMainMenu) {
  // Reasons 2 and 4 share one text, while 3 and 0 have none. A null text means that nothing may be
  // looked up or shown, but the return to the main menu is expected in every row.
  struct Case {
    uint32_t reason;
    const char* text;  // null: none shown
  } cases[] = {
      {1, "Warning_inactivity_connection_lost"}, {2, "Warning_arbitration_connection_lost"},
      {3, nullptr},                              {4, "Warning_arbitration_connection_lost"},
      {0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    shell.texts.clear();
    shell.returns.clear();
    // Notifications pile up over the rows, since only the shell's lists are cleared. Each row is
    // therefore measured against the count before it: the rows for 1, 2 and 4 add one each.
    const uint32_t before = Shown();
    // The kick's handler and the manager's entry both come here.
    world.manager.OnConnectionLost(c.reason);
    EXPECT_EQ(shell.texts, c.text != nullptr ? std::vector<std::string>{c.text} : std::vector<std::string>{});
    EXPECT_EQ(Shown(), before + (c.text != nullptr ? 1u : 0u));
    // The first number is 2 for every reason, and the second hands the reason on unchanged,
    // including those that show no text.
    EXPECT_EQ(shell.returns, (std::vector<std::pair<int32_t, int32_t>>{{2, static_cast<int32_t>(c.reason)}}));
  }
}

TEST_F(NetGameTest, ALostConnectionIsIgnoredWhileTheGameIsBeingLeft) {
  shell.leaving = true;
  // Reason 1 would otherwise show a warning, so the empty lists are due to the leaving state
  // alone. The function is static and works here without a hosted session.
  NetGame::OnConnectionLost(1);
  EXPECT_TRUE(shell.texts.empty());
  EXPECT_TRUE(shell.returns.empty());
  EXPECT_EQ(Shown(), 0u);
}

TEST_F(NetGameTest, ALogoutActsOnlyForAPlayerOfTheStationThatNamedIt) {
  ASSERT_TRUE(world.Host());
  NetGame* game = NetGame::GetCurrent();
  ASSERT_NE(game, nullptr);
  const Corvane::DOHandle station = Corvane::DOCore::GetLocalStation();
  players.player.ownerStationId = station.GetObjectId();
  // The first row is the one that acts, and each later row changes a single thing in it. A row
  // that fails thus points to the one check that no longer holds: the station handle, the player
  // handle, local ownership or the owner's station id.
  struct Case {
    const char* what;
    Corvane::DOHandle station;
    Corvane::DOHandle playerInfo;
    bool ownedLocally;
    uint32_t ownerStationId;
    bool acts;
  } cases[] = {
      {"a remote player of the station", station, players.known, false, station.GetObjectId(), true},
      {"no station", Corvane::DOHandle(), players.known, false, station.GetObjectId(), false},
      {"not a station", players.known, players.known, false, station.GetObjectId(), false},
      {"an unknown player", station, Corvane::DOHandle(0x999), false, station.GetObjectId(), false},
      {"this station's own player", station, players.known, true, station.GetObjectId(), false},
      {"another station's player", station, players.known, false, station.GetObjectId() + 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    players.left.clear();
    // The scripted facts are set before the call because RMC_Logout looks the player up while it
    // runs.
    players.player.ownedLocally = c.ownedLocally;
    players.player.ownerStationId = c.ownerStationId;
    EXPECT_EQ(game->RMC_Logout(c.station, c.playerInfo, 7), c.acts);
    // The answer and the effect must agree: a refused logout may not remove the player, and an
    // accepted one removes exactly one.
    EXPECT_EQ(players.left.size(), c.acts ? 1u : 0u);
  }
}

TEST_F(NetGameTest, KickAndLogoutGoOnlyForAKnownPlayerAndAKickOfReason3ReturnsToTheMenu) {
  ASSERT_TRUE(world.Host());
  NetGame* game = NetGame::GetCurrent();
  ASSERT_NE(game, nullptr);
  EXPECT_FALSE(game->Kick(Corvane::DOHandle(0x999), 3)) << "unknown player";
  // The player is known from here on, but an empty station handle leaves the kick without a
  // target, so it is refused as well.
  players.player.station = Corvane::DOHandle();
  EXPECT_FALSE(game->Kick(players.known, 3)) << "the player's station is not known";
  // The condition is the reverse of the one in RMC_Logout. A station sends a logout only for a
  // player it owns, while the receiver acts only for a player it does not own.
  players.player.ownedLocally = false;
  EXPECT_FALSE(game->SendLogout(players.known)) << "not this station's player";
  EXPECT_FALSE(game->SendLogout(Corvane::DOHandle(0x999)));
  // With the local station as the player's station, the kick comes back to this process, where its
  // handler can be observed.
  players.player.station = Corvane::DOCore::GetLocalStation();
  players.player.ownedLocally = true;
  EXPECT_TRUE(game->Kick(players.known, 3));
  EXPECT_TRUE(game->SendLogout(players.known));
  // A true result from Kick does not mean that it has been handled, so the manager is run frame by
  // frame until the return is recorded. The limit of ten frames makes a kick that never arrives
  // fail the check below instead of looping forever.
  for (int frame = 0; frame < 10 && shell.returns.empty(); ++frame) {
    world.Advance(34);
    world.manager.PreUpdate();
    world.manager.PostUpdate();
  }
  // Reason 3 shows no text and still returns to the main menu.
  EXPECT_EQ(shell.returns, (std::vector<std::pair<int32_t, int32_t>>{{2, 3}}));
  EXPECT_TRUE(shell.texts.empty());
}

TEST_F(NetGameTest, UnitActionsForUnknownUnitsDoNothing) {
  ASSERT_TRUE(world.Host());
  NetGame* game = NetGame::GetCurrent();
  ASSERT_NE(game, nullptr);
  // Both values are indices that no unit has, one below the range and one at the top of the signed
  // 32-bit range.
  game->LoadUnit(-1);
  game->UnloadUnit(0x7FFFFFFFu);
  // Nothing is compared: the test passes when both calls come back without a crash.
  SUCCEED();
}

}  // namespace
}  // namespace session_test
