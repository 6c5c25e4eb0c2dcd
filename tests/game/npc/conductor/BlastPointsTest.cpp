// The conductor's blast points: a claimed point keeps other explosives beyond its radius
// until its hold time is over, no explosive goes where an ally stands, and the four slots
// are reused from the one that expires first.
#include <gtest/gtest.h>

#include "engine/core/math/Vector.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "tests/game/npc/NpcWorld.h"

namespace test {
namespace {

class BlastPointsTest : public ::testing::Test {
 protected:
  // The two NPCs stand 2000 units apart, well beyond the 400-unit radius, so neither blocks points
  // near the other. The hold time is in seconds, while the clock counts milliseconds.
  BlastPointsTest() {
    first = world.Spawn(10, {0, 0, 0, 0});
    second = world.Spawn(11, {0, 2000, 0, 0});
    conductor.blastRadius = 400.0f;
    conductor.blastHoldTime = 3.0f;
  }
  NpcWorld world;
  BattleConductor& conductor = BattleConductor::Get();
  NpcComponent* first = nullptr;
  NpcComponent* second = nullptr;
};

TEST_F(BlastPointsTest, AClaimedPointKeepsOthersOutOfItsRadiusUntilItsHoldEnds) {
  ASSERT_TRUE(conductor.ClaimBlastPoint(first->instance, {1000, 0, 0, 0}, true));
  world.clock.now += 500;
  // The point is 399 units from the claimed one; the next, at 401, is granted. That second call
  // passes false and claims nothing, so the first claim stays the only one.
  EXPECT_FALSE(conductor.ClaimBlastPoint(second->instance, {1399, 0, 0, 0}, true)) << "inside the radius";
  EXPECT_TRUE(conductor.ClaimBlastPoint(second->instance, {1000, 401, 0, 0}, false)) << "just beyond it";
  world.clock.now += 2500;
  // 500 + 2500 = 3000 ms after the claim the point is still held; one millisecond later it is
  // free.
  EXPECT_FALSE(conductor.ClaimBlastPoint(second->instance, {1000, 0, 0, 0}, false)) << "held up to its expiry";
  world.clock.now += 1;
  EXPECT_TRUE(conductor.ClaimBlastPoint(second->instance, {1000, 0, 0, 0}, false));
}

TEST_F(BlastPointsTest, AQueryHoldsNothingAndAnInstanceIsNeeded) {
  EXPECT_TRUE(conductor.ClaimBlastPoint(first->instance, {1000, 0, 0, 0}, false));
  EXPECT_TRUE(conductor.ClaimBlastPoint(second->instance, {1000, 0, 0, 0}, false));
  EXPECT_FALSE(conductor.ClaimBlastPoint(nullptr, {1000, 0, 0, 0}, false));
}

TEST_F(BlastPointsTest, NoExplosiveGoesWhereAnAllyStandsHeightsCountedDouble) {
  EXPECT_FALSE(conductor.ClaimBlastPoint(first->instance, {0, 1800, 0, 0}, false)) << "200 from the second NPC";
  // Straight above the second NPC, the doubled height alone gives 2 * 250 = 500, which is beyond
  // 400.
  EXPECT_TRUE(conductor.ClaimBlastPoint(first->instance, {0, 2000, 250, 0}, false)) << "250 above counts as 500";
  EXPECT_TRUE(conductor.ClaimBlastPoint(first->instance, {0, 0, 0, 0}, false)) << "its own place";
  second->dead = true;
  EXPECT_TRUE(conductor.ClaimBlastPoint(first->instance, {0, 1800, 0, 0}, false)) << "a dead ally does not count";
}

TEST_F(BlastPointsTest, AFifthClaimTakesTheSlotThatExpiresFirst) {
  for (int i = 0; i < 4; ++i) {
    // Points 1000 units apart do not block each other. The clock moves 100 ms per claim, so the
    // expiries differ and all four claims still hold when the fifth arrives.
    ASSERT_TRUE(conductor.ClaimBlastPoint(first->instance, {5000.0f + 1000.0f * i, 0, 0, 0}, true)) << i;
    world.clock.now += 100;
  }
  ASSERT_TRUE(conductor.ClaimBlastPoint(first->instance, {-5000, 0, 0, 0}, true));
  EXPECT_TRUE(conductor.ClaimBlastPoint(second->instance, {5000, 0, 0, 0}, false)) << "the first claim gave way";
  EXPECT_FALSE(conductor.ClaimBlastPoint(second->instance, {6000, 0, 0, 0}, false));
  EXPECT_FALSE(conductor.ClaimBlastPoint(second->instance, {-5000, 0, 0, 0}, false));
}

}  // namespace
}  // namespace test
