// The player network's player-information answers: the session's player-infos by index, the
// player-info events heard by whoever follows them (joined and left, with the player-info,
// until the listener leaves), no player-info made outside a session, and an instance
// without a player at index 0.

#include "game/net/player/GamePlayerNetwork.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/net/player/NetPlayerInfo.h"
#include "game/player/progression/PlayerInfo.h"
#include "tests/game/net/GeneratedClassWorld.h"
#include "tests/game/net/player/RoleManager.h"

namespace game_player_network {

using zyn::NetPlayerInfo;

constexpr uint32_t kInfoRootId = 39;
// The fixture sets up the player-info declarations at 37, one below this number, while the Master
// calls pass 38 itself.
constexpr uint32_t kPlayerInfoId = 38;

/// The events heard, with the player-info each carried.
class Heard final : public zyn::PlayerInfoEventListener {
 public:
  // Entries are kept in the order heard, so comparing the whole vector checks the order, the
  // number of calls and the pointer at once.
  void Call(uint32_t event, void* info) override { heard.push_back({event, info}); }
  struct Entry {
    uint32_t event;
    void* info;
    bool operator==(const Entry&) const = default;
  };
  std::vector<Entry> heard;
};

class GamePlayerNetworkTest : public ::testing::Test, public test::GeneratedClassWorld {
 protected:
  GamePlayerNetworkTest() {
    InitFileAt(Corvane::GetNetObject_DDLDeclarations(), kInfoRootId);
    InitFileAt(Corvane::GetNetPlayerInfo_DDLDeclarations(), kPlayerInfoId - 1);
  }
  void Raise(dtp::SessionEvent event, void* data) { manager.GetSessionManager()->RaiseEvent(event, data); }

  // Members are destroyed in reverse order, so the network goes first, while the manager whose
  // session it follows still exists.
  test::RoleManager manager;
  zyn::GamePlayerNetwork network;
};

TEST_F(GamePlayerNetworkTest, TheSessionsPlayerInfosAreCountedAndFoundByIndex) {
  EXPECT_EQ(network.PlayerInfoCount(), 0u);
  NetPlayerInfo* first = Master<NetPlayerInfo>(kPlayerInfoId, 1);
  NetPlayerInfo* second = Master<NetPlayerInfo>(kPlayerInfoId, 2);
  ASSERT_EQ(network.PlayerInfoCount(), 2u);
  const std::vector<zyn::NetPlayerInfoFields*> found = {network.PlayerInfoAt(0), network.PlayerInfoAt(1)};
  // Which player-info gets which index is left open, so both orders pass; a repeated or missing
  // pointer fits neither.
  EXPECT_TRUE((found == std::vector<zyn::NetPlayerInfoFields*>{first, second} ||
               found == std::vector<zyn::NetPlayerInfoFields*>{second, first}));
  EXPECT_EQ(network.PlayerInfoAt(2), nullptr);
}

TEST_F(GamePlayerNetworkTest, ListenersHearJoinedAndLeftWithThePlayerInfoUntilTheyLeave) {
  NetPlayerInfo* info = Master<NetPlayerInfo>(kPlayerInfoId, 1);
  // The events are expected to carry this base pointer. Raise is given the NetPlayerInfo pointer,
  // and as void pointers the two need not be equal.
  zyn::NetPlayerInfoFields* fields = info;
  Heard a, b;
  network.AddPlayerInfoListener(&a);
  network.AddPlayerInfoListener(&b);
  // If the second add counted, a would hear each event twice and hold four entries in place of
  // two.
  network.AddPlayerInfoListener(&a);  // once is enough
  Raise(dtp::kSessionPlayerJoined, info);
  Raise(dtp::kSessionPlayerStatsChanged, info);  // carries a player-info, but is no join or leave
  // b leaves between the two events, so its list must stop after the join while a's goes on.
  network.RemovePlayerInfoListener(&b);
  Raise(dtp::kSessionPlayerLeft, info);
  EXPECT_EQ(a.heard, (std::vector<Heard::Entry>{{dtp::kSessionPlayerJoined, fields}, {zyn::kPlayerInfoEventLeft, fields}}));
  EXPECT_EQ(b.heard, (std::vector<Heard::Entry>{{dtp::kSessionPlayerJoined, fields}}));
  network.RemovePlayerInfoListener(&a);
  Raise(dtp::kSessionPlayerLeft, info);
  EXPECT_EQ(a.heard.size(), 2u) << "nobody listens: the session is not followed";
}

TEST_F(GamePlayerNetworkTest, NoPlayerInfoIsMadeOutsideASessionAndAnInstanceWithoutAPlayerHasIndex0) {
  zyn::PlayerInfo record;
  const uint32_t words[2] = {4, 1};
  EXPECT_EQ(network.CreateNetPlayerInfo(record, words), nullptr);
  EXPECT_EQ(record.netInfo, nullptr);

  // The array has to be set up before an instance is allocated from it, and it is emptied at the
  // end so that no instance outlives this test.
  zyn::InitInstanceArray();
  zyn::Instance* hero = zyn::AllocateInstance();
  EXPECT_EQ(network.PlayerInfoIndex(*hero), 0u);
  zyn::FreeAllInstances();
}

}  // namespace game_player_network
