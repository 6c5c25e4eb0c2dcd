// The cinematic actors the conductor's start-up names: players by their cinematic actor id,
// their related instances by sub, and the resolver given back when the test ends.
#include <gtest/gtest.h>

#include "engine/cinematic/CinematicActorResolver.h"
#include "engine/instance/Instance.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/conductor/CinematicActors.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "tests/game/npc/NpcWorld.h"

namespace test {
namespace {

class CinematicActorsTest : public testing::Test {
 public:  // the case table names the members
  CinematicActorsTest() {
    zyn::GetPlayerList().Clear();
    first = &world.AddInstance(70, {});
    second = &world.AddInstance(71, {});
    zyn::GetPlayerList().Append(new zyn::Player(first))->cineActor = {-2, 1};
    zyn::GetPlayerList().Append(new zyn::Player(second))->cineActor = {-3, 2};
  }
  ~CinematicActorsTest() override {
    zyn::SetCinematicActorResolver(nullptr);
    zyn::GetPlayerList().Clear();
  }
  NpcWorld world;
  zyn::Instance* first = nullptr;
  zyn::Instance* second = nullptr;
};

TEST_F(CinematicActorsTest, ThePlayersAndTheirRelatedInstancesAnswerTheNegativeActorIds) {
  BattleConductor::Get().InstallHooks();
  struct Case {
    const char* what;
    int32_t id, sub;
    zyn::Instance* CinematicActorsTest::*expected;  // null member: no instance
  };
  const Case cases[] = {
      {"-1 is the first player", -1, -1, &CinematicActorsTest::first},
      {"a player by her actor id", -3, 0, &CinematicActorsTest::second},
      {"sub -101 is her related instance 14, her own", -2, -101, &CinematicActorsTest::first},
      {"sub -107 is her related instance 17, none kept", -2, -107, nullptr},
      {"an id no player carries", -4, 0, nullptr},
  };
  for (const Case& c : cases) {
    zyn::Instance* const want = c.expected != nullptr ? this->*c.expected : nullptr;
    EXPECT_EQ(zyn::ResolveCinematicActor(c.id, c.sub), want) << c.what;
  }
}

}  // namespace
}  // namespace test
