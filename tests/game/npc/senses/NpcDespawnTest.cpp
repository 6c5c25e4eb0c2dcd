// Whether an NPC may be despawned unnoticed: by how long the players have not seen it.
#include <gtest/gtest.h>

#include "game/npc/NpcComponent.h"
#include "tests/game/npc/NpcWorld.h"

namespace {

// Places one NPC in a world without a camera and shifts the start of its out-of-view time to see
// when IsDespawnable agrees. Without a camera only the plain hidden time of 20 seconds can decide,
// and it counts only while the out-of-view timing runs.
constexpr const char* kDespawnLines =
    "npc alliance 2\n"
    "npc despawn-hidden-seconds 20\n"
    "npc despawn-long-hidden-seconds 8\n"
    "npc despawn-long-hidden-distance 3000\n"
    "npc despawn-distance 6000\n";

TEST(NpcDespawnTest, AnNpcHiddenLongEnoughMayGoAndWithoutACameraNoDistanceDecides) {
  test::NpcWorld world{kDespawnLines};
  NpcComponent* npc = world.Spawn(10, {0, 0, 0, 0});
  ASSERT_NE(npc, nullptr);
  EXPECT_FALSE(npc->IsDespawnable()) << "never hidden, and no camera to measure from";
  struct Case {
    uint32_t hiddenMs;
    bool despawnable;
  };
  // At 9000 ms the 8 seconds for far NPCs have passed, but there is no distance to hold against
  // 3000, so the NPC stays. 20000 ms is just enough.
  const Case cases[] = {{19999, false}, {20000, true}, {60000, true}, {9000, false}};
  for (const Case& c : cases) {
    npc->outOfViewTiming = true;
    npc->outOfViewSince = world.clock.now - c.hiddenMs;
    EXPECT_EQ(npc->IsDespawnable(), c.despawnable) << c.hiddenMs << " ms hidden";
  }
  npc->outOfViewTiming = false;
  npc->outOfViewSince = world.clock.now - 60000;
  EXPECT_FALSE(npc->IsDespawnable()) << "a player sees it: its hidden time does not run";
}

}  // namespace
