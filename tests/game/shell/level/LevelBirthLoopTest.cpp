// The level's birth loop waits on the loads however many passes they take, goes on while an
// object file is still on its way though the file system is idle, stops once nothing can
// come, and gives up on births that make no progress.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/log/Log.h"
#include "game/shell/level/LevelUnitBirths.h"
#include "tests/support/TempFolder.h"

namespace zyn {
namespace level_birth_loop {

// Births that wait on files: the file system stays busy for `busyPumps` pumps, an object file
// is on its way for `arrivingAsks` more questions after that, and every birth happens in the
// first pass after both (unless `neverBorn`); with `bornEvery`, one is born now and then
// before.
class SlowLoads final : public LevelBirthSteps {
 public:
  bool PumpLoading() override {
    ++pumps;
    return pumps <= busyPumps;
  }
  void RunBirthPasses() override {
    ++passes;
    if (neverBorn) return;
    if (pumps > busyPumps && asks >= arrivingAsks) pending = 0;
    if (bornEvery != 0 && passes % bornEvery == 0 && pending > 1) --pending;
  }
  uint32_t PendingBirths() override { return pending; }
  const char* ArrivingObjectFile() override { return ++asks <= arrivingAsks ? "crate.drm" : nullptr; }

  uint32_t busyPumps = 0;
  uint32_t arrivingAsks = 0;
  bool neverBorn = false;
  uint32_t bornEvery = 0;  // one birth every so many passes while waiting (0: none)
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

// The lines a birth loop logs, from a log of its own.
std::string LoggedLines(LevelBirthSteps& steps, uint32_t stallMicroseconds) {
  ::test::TempFolder folder;
  ::test::ScopedEnv state("XDG_STATE_HOME", folder.Path().c_str());
  EXPECT_TRUE(OpenLog());
  char logPath[512] = {};
  EXPECT_TRUE(GetLogFilePath(logPath, sizeof logPath));
  const size_t start = ::test::ReadFile(logPath).size();
  RunLevelBirthLoop(steps, stallMicroseconds);
  const std::string log = ::test::ReadFile(logPath).substr(start);
  CloseLog();
  return log;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(LevelBirthLoopTest, AnObjectFileAwaitedIsNamedOnceWhenTheWaitStartsAndAgainOnlyWhenItNeverArrives) {
  SlowLoads missing;  // the file system idle, the crate's file asked for and never there
  missing.arrivingAsks = UINT32_MAX;
  missing.neverBorn = true;
  std::string log = LoggedLines(missing, 100'000);
  EXPECT_EQ(Count(log, "[Level] Waiting for object file crate.drm (280 births queued); the level starts without it "
                       "if nothing is born for 0.1 s"),
            1u)
      << log;
  EXPECT_EQ(Count(log, "Waiting for object file"), 1u) << log;
  EXPECT_EQ(Count(log, "[Level] Object file crate.drm did not arrive; the level starts without it"), 1u) << log;

  SlowLoads trickling;  // births go on now and then while the crate's file is on its way
  trickling.arrivingAsks = 3000;
  trickling.bornEvery = 500;
  log = LoggedLines(trickling, kLevelBirthStallMicroseconds);
  EXPECT_EQ(trickling.pending, 0u);
  EXPECT_EQ(Count(log, "Waiting for object file crate.drm"), 1u) << log;
  EXPECT_EQ(Count(log, "did not arrive"), 0u) << log;
}

}  // namespace level_birth_loop
}  // namespace zyn
