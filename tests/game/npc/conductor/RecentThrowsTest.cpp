// The recently thrown objects: an object thrown again keeps its one entry with the new time,
// the ninth object takes the entry thrown longest ago, an entry whose object is gone is taken
// first, and a reset forgets them all.
#include <gtest/gtest.h>

#include <vector>

#include "game/npc/BattleConductor.h"
#include "tests/game/npc/conductor/ConductorFixture.h"

namespace test {
namespace {

class RecentThrowsTest : public ConductorTest {
 protected:
  RecentThrowsTest() {
    for (uint32_t i = 0; i <= BattleConductor::kRecentThrows; ++i) objects.push_back(&Add(100 + i));
  }
  /// Throws `object` now, then moves the clock on by a second.
  void Throw(uint32_t object) {
    conductor.RecordThrow(*objects[object]);
    shell.now += 1000;
  }
  bool Thrown(uint32_t object, uint32_t* when = nullptr) const { return conductor.WasThrown(*objects[object], when); }
  std::vector<zyn::Instance*> objects;
};

TEST_F(RecentThrowsTest, AThrowAgainIsStampedAgainAndTheNinthTakesTheOldestEntry) {
  uint32_t when = 0;
  EXPECT_FALSE(Thrown(0, &when));
  for (uint32_t i = 0; i < BattleConductor::kRecentThrows; ++i) Throw(i);
  ASSERT_TRUE(Thrown(0, &when));
  EXPECT_EQ(when, 10000u);
  Throw(0);  // at 18000: object 1 is now the one thrown longest ago
  ASSERT_TRUE(Thrown(0, &when));
  EXPECT_EQ(when, 18000u) << "its own entry stamped again";
  Throw(BattleConductor::kRecentThrows);
  EXPECT_FALSE(Thrown(1)) << "the entry thrown longest ago gave way";
  for (uint32_t i : {0u, 2u, 7u, BattleConductor::kRecentThrows}) EXPECT_TRUE(Thrown(i)) << i;
}

TEST_F(RecentThrowsTest, AGoneObjectsEntryIsTakenFirstAndAResetForgetsThemAll) {
  for (uint32_t i = 0; i < BattleConductor::kRecentThrows; ++i) Throw(i);
  Forget(*objects[5]);
  Throw(BattleConductor::kRecentThrows);
  EXPECT_TRUE(Thrown(0)) << "the oldest stays while a gone object's entry is free";
  EXPECT_TRUE(Thrown(BattleConductor::kRecentThrows));
  conductor.Reset();
  for (uint32_t i : {0u, BattleConductor::kRecentThrows}) EXPECT_FALSE(Thrown(i)) << i;
}

}  // namespace
}  // namespace test
