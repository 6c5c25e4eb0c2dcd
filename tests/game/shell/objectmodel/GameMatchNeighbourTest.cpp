// A flag's capture request names its capturer by intro unique id: the first listed player
// whose instance carries it, compared sign-extended; the rest of the match stays offline.
#include "game/shell/objectmodel/GameMatchNeighbour.h"

#include <gtest/gtest.h>

#include "engine/instance/Instance.h"
#include "game/components/neighbours/MatchNeighbour.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace game_match_neighbour_test {

class GameMatchNeighbourTest : public testing::Test {
 protected:
  GameMatchNeighbourTest() {
    GetPlayerList().Clear();
    InstallGameMatchNeighbour();
  }
  ~GameMatchNeighbourTest() override {
    MatchNeighbourSlot().Install(previous_);
    GetPlayerList().Clear();
  }

  MatchNeighbour& previous_ = MatchNeighbourSlot().Get();
  ::test::InstanceWorld world;
};

TEST_F(GameMatchNeighbourTest, ACaptureRequestsPlayerIsFoundByIntroIdAmongTheListedPlayers) {
  MatchNeighbour& match = GetMatchNeighbour();
  world.Add(5);  // a crate, no player
  Instance& hero = world.Add(7);
  Instance& high = world.Add(0x80000010u);  // an id past int32: the request carries it negative
  GetPlayerList().CreatePlayer(hero);
  GetPlayerList().CreatePlayer(high);
  const struct {
    const char* what;
    int64_t id;
    Instance* found;
  } cases[] = {
      {"a listed player", 7, &hero},
      {"an instance that is no player", 5, nullptr},
      {"a high id, sign-extended", static_cast<int64_t>(static_cast<int32_t>(0x80000010u)), &high},
      {"a high id, zero-extended", int64_t{0x80000010}, nullptr},
      {"nobody", 99, nullptr},
  };
  for (const auto& c : cases) EXPECT_EQ(match.FindPlayerByIntroId(c.id), c.found) << c.what;

  int32_t team = 3;
  EXPECT_FALSE(match.PlayerTeam(hero, team)) << "offline: no network player info";
  EXPECT_EQ(team, 0);
  EXPECT_FALSE(match.NetFlagValid(1)) << "offline: no replicated flag";
}

}  // namespace game_match_neighbour_test
}  // namespace zyn
