// The level's birth loop waits on the loads however many passes they take, goes on while an
// object file is still on its way though the file system is idle, stops once nothing can
// come, and gives up on births that make no progress.

#include <gtest/gtest.h>

#include <cstdint>

#include "game/shell/level/LevelUnitBirths.h"

namespace zyn {
namespace level_birth_loop {

// Births that wait on files: the file system stays busy for `busyPumps` pumps, an object file
// is on its way for `arrivingAsks` more questions after that, and every birth happens in the
// first pass after both (unless `neverBorn`).
class SlowLoads final : public LevelBirthSteps {
 public:
  bool PumpLoading() override {
    ++pumps;
    return pumps <= busyPumps;
  }
  void RunBirthPasses() override {
    ++passes;
    if (!neverBorn && pumps > busyPumps && asks >= arrivingAsks) pending = 0;
  }
  uint32_t PendingBirths() override { return pending; }
  bool ObjectFilesArriving() override { return ++asks <= arrivingAsks; }

  uint32_t busyPumps = 0;
  uint32_t arrivingAsks = 0;
  bool neverBorn = false;
  uint32_t pending = 280;
  uint32_t pumps = 0, passes = 0, asks = 0;
};

TEST(LevelBirthLoopTest, WaitsOnTheLoadsHoweverManyPassesTheyTake) {
  struct Case {
    uint32_t busyPumps;
    uint32_t arrivingAsks;
  };
  const Case cases[] = {
      {0, 0},       // everything resident: the first pass births all
      {3, 0},       // a few pumps
      {25000, 0},   // more passes than a fixed count of them would allow
      {10, 40},     // the file system idle while object files are still on their way
  };
  for (const Case& c : cases) {
    SlowLoads steps;
    steps.busyPumps = c.busyPumps;
    steps.arrivingAsks = c.arrivingAsks;
    EXPECT_TRUE(RunLevelBirthLoop(steps, kLevelBirthStallMicroseconds)) << c.busyPumps << " " << c.arrivingAsks;
    EXPECT_EQ(steps.pending, 0u);
    EXPECT_GE(steps.pumps, c.busyPumps);
  }
}

TEST(LevelBirthLoopTest, StopsWhenNothingCanComeAndGivesUpOnStalledBirths) {
  SlowLoads idle;  // nothing loading, nothing on its way, births that never happen
  idle.neverBorn = true;
  EXPECT_FALSE(RunLevelBirthLoop(idle, kLevelBirthStallMicroseconds));
  EXPECT_EQ(idle.pumps, 1u) << "one look at the loads, then done";

  SlowLoads stuck;  // a load that never ends and births that never happen
  stuck.busyPumps = UINT32_MAX;
  stuck.neverBorn = true;
  EXPECT_FALSE(RunLevelBirthLoop(stuck, 1000));
  EXPECT_EQ(stuck.pending, 280u);
}

}  // namespace level_birth_loop
}  // namespace zyn
