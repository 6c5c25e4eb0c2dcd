// Call timers: the registrations and their indices, timing only while the flag is set,
// and the timing table's figures over frames and after a reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bfx/runtime/debug/LogDevice.h"
#include "bfx/runtime/system/Simulation.h"
#include "bfx/runtime/system/SystemContext.h"
#include "bfx/runtime/timers/TimerManager.h"
#include "bfx/runtime/timers/TimerRegistration.h"
#include "tests/support/MiddlewareSystemFixture.h"

namespace {

// Checks the call timers through the system's timer manager and the text table it prints. A log
// device that stores every write as one line lets the tests index rows and compare them whole.
// Printing is not a plain read: it closes a frame, folds that frame's calls into the averages and
// maxima and clears them, so a second print gives other figures.
struct Capture final : bfx::LogDevice {
  void Write(const char* text, size_t length) override { lines.emplace_back(text, length); }
  std::vector<std::string> lines;
};

class TimersTest : public test::MiddlewareSystemFixture {
 protected:
  bfx::TimerManager& Timers() { return *bfx::g_system->timers; }
  bfx::TimerRecord& Simulate() { return Timers().GetRecord(bfx::g_simulateTimer.GetIndex()); }
  /// The printed line of the "simulate" timer.
  std::string PrintSimulateLine() {
    Capture capture;
    Timers().Print(capture);
    return capture.lines[1 + 4 + bfx::g_simulateTimer.GetIndex()];
  }
  static std::string Line(const char* name, unsigned a, unsigned b, unsigned c, unsigned d, unsigned e, unsigned f) {
    char text[256];
    // Has to match the table's own format exactly, widths included. The three pairs are average
    // and largest time per frame, calls per frame and time per call.
    std::snprintf(text, sizeof text, "%16s   %6u  %6u  %6u  %6u %6u %6u\n", name, a, b, c, d, e, f);
    return text;
  }
};

TEST_F(TimersTest, TheTimersRegisterWithTheirIndices) {
  const char* const names[] = {"mover create",  "mover gotopos", "mover teleport", "mover closestpos",
                               "closest area",  "navprobe",      "obstacle",       "create link",
                               "polyline path", "add resource",  "draw",           "simulate"};
  ASSERT_EQ(Timers().GetRecordCount(), 12);
  for (int32_t i = 0; i < 12; ++i) EXPECT_STREQ(Timers().GetRecord(i).name, names[i]) << i;
  EXPECT_EQ(bfx::g_simulateTimer.GetIndex(), 11);
  EXPECT_EQ(bfx::g_moverCreateTimer.GetIndex(), 0);
}

TEST_F(TimersTest, TheAuxiliaryRecordIsMadeEmpty) { EXPECT_EQ(Timers().GetAuxiliary().Count(), 0); }

TEST_F(TimersTest, TimedCallsCountOnlyWhileTimingIsOn) {
  bfx::Start();
  bfx::SimulateStep(0.1f);
  EXPECT_EQ(Simulate().callsThisFrame, 0u);
  // The flag is off until here, so the step before is not counted; the two after it are, and the
  // stopwatch is stopped again once they return.
  bfx::g_system->diagnosticsFlags[bfx::kTimingFlagByte] = 1;
  bfx::SimulateStep(0.1f);
  bfx::SimulateStep(0.1f);
  EXPECT_EQ(Simulate().callsThisFrame, 2u);
  EXPECT_FALSE(Simulate().stopwatch.running);
  EXPECT_EQ(Timers().GetRecord(bfx::g_obstacleTimer.GetIndex()).callsThisFrame, 0u);
}

TEST_F(TimersTest, TheTableAveragesOverFramesAndKeepsTheLargestFigures) {
  // One frame of three calls: 9000 in total, 3 calls, 9000 / 3 = 3000 on average and 4000 for the
  // longest.
  for (uint32_t us : {2000u, 3000u, 4000u}) Simulate().AddCall(us);
  Capture capture;
  Timers().Print(capture);
  ASSERT_EQ(capture.lines.size(), 1u + 4u + 12u);
  EXPECT_EQ(capture.lines[0], "\n");
  EXPECT_EQ(capture.lines[1], "     system name      avg     max     avg     max    avg    max\n");
  EXPECT_EQ(capture.lines[4], "     -----------    -----   -----   -----   -----   ----   ----\n");
  EXPECT_EQ(capture.lines[5], Line("mover create", 0, 0, 0, 0, 0, 0));
  EXPECT_EQ(capture.lines[16], Line("simulate", 9000, 9000, 3, 3, 3000, 4000));
  EXPECT_EQ(Simulate().callsThisFrame, 0u);
  // A frame without calls halves the averages (the call count rounded up) and keeps the largest.
  EXPECT_EQ(PrintSimulateLine(), Line("simulate", 4500, 9000, 2, 3, 3000, 4000));
  EXPECT_EQ(Timers().GetFrameCount(), 3);
  // Without the reset the 500 would be averaged over the earlier frames too, and the maxima would
  // stay at 9000.
  Timers().Reset();
  Simulate().AddCall(500);
  EXPECT_EQ(PrintSimulateLine(), Line("simulate", 500, 500, 1, 1, 500, 500));
}

}  // namespace
