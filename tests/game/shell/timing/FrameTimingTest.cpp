/*
 * Drives the frame timing with a scripted clock and checks what it writes to the game flow state:
 * frame length, scales, clocks and tick counter. A test moves the clock, calls UpdateFrameTiming
 * and reads the result, so frame lengths are exact and nothing waits. The tracker's state, the
 * world state, the timing flags and the time scale manager decide how a measured frame is used.
 * They are shared by the whole process, so the fixture sets up a running game before each test.
 */
#include "game/shell/timing/FrameTiming.h"

#include <gtest/gtest.h>

#include "engine/cinematic/CinematicHandler.h"
#include "engine/instance/FrameTimeScale.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/save/SaveSystem.h"
#include "game/shell/timing/TimeScaleManager.h"
#include "game/shell/tracker/MainTracker.h"
#include "tests/game/shell/timing/ScriptedFrameClock.h"
#include "tests/support/FakeCinematicHandler.h"

namespace zyn {
namespace {

using ::test::g_nowMicroseconds;
using ::test::ScriptedClock;

// Stands for a cinematic that is always active. It counts the frames offered to it and sets no
// time scale of its own, so a test can see that the handler was asked.
class PlayingCinematic : public test::FakeCinematicHandler {
 public:
  bool IsActive(bool) const override { return true; }
  bool ApplyTimeScale() override {
    ++framesTaken;
    return false;
  }
  int framesTaken = 0;
};

class FrameTimingTest : public testing::Test {
 protected:
  void SetUp() override {
    InitSaveSystem();  // the play time is stored as the game clock runs
    ResetGameFlowState();
    ResetFrameHistory();
    GetTimeScaleManager().Reset();
    GetFrameTimeScale().Reset();
    GetMainTracker().currentState = MainTracker::kPlayGame;
    // The clock's value and the clock itself must be in place before the first update, or the
    // first measured frame would start from another time.
    g_nowMicroseconds = 1'000'000;
    SetFrameTimingClock(&ScriptedClock);
    UpdateFrameTiming();  // the first frame only sets the last frame time
  }
  void TearDown() override {
    // The save system, the clock and the tracker outlive the fixture, so they are put back for the
    // tests that follow.
    ShutdownSaveSystem();
    SetFrameTimingClock(nullptr);
    GetMainTracker().currentState = MainTracker::kNone;
  }

  // Runs `count` frames of `microseconds` each.
  void RunFrames(int count, uint64_t microseconds) {
    for (int i = 0; i < count; ++i) {
      g_nowMicroseconds += microseconds;
      UpdateFrameTiming();
    }
  }

  // A reference to the global state, not a copy: what a test writes here is what the next update
  // reads.
  GameFlowState& flow = GetGameFlowState();
};

TEST_F(FrameTimingTest, SteadyFramesAverageAndSpikesMoveItBySixths) {
  // Six frames fill the whole history, so nothing from before them is left in the average.
  RunFrames(6, 33333);
  EXPECT_EQ(flow.averagedFrameMicroseconds, 33333u);
  EXPECT_EQ(flow.frameMs, 33u);
  EXPECT_NEAR(flow.gameFrameScale, 1.0f, 1e-4f);

  RunFrames(1, 100000);  // one slow frame among five steady ones
  // (100000 + 166665) / 6 = 44444 microseconds, which is cut to 44 ms.
  EXPECT_EQ(flow.averagedFrameMicroseconds, (100000u + 5 * 33333u) / 6);
  EXPECT_EQ(flow.frameMs, 44u);
}

TEST_F(FrameTimingTest, TimedFrameNeverExceedsTwoFrames) {
  // The average keeps the full 500000, but the frame handed to the game is held to 66666
  // microseconds, thus 66 ms. Frames of five seconds then reach the limit of the average itself.
  RunFrames(6, 500000);
  EXPECT_EQ(flow.averagedFrameMicroseconds, 500000u);
  EXPECT_EQ(flow.frameMs, 66u);
  EXPECT_FLOAT_EQ(flow.rawFrameScale, 66666.0f / kMicrosecondsPer30HzFrame);
  RunFrames(6, 5'000'000);
  EXPECT_EQ(flow.averagedFrameMicroseconds, kMaxAveragedFrameMicroseconds);
}

TEST_F(FrameTimingTest, FixedStepsIgnoreTheMeasuredFrame) {
  flow.timingFlags = kTimingFixedStep;
  for (uint64_t length : {1000u, 33333u, 250000u}) {
    RunFrames(1, length);
    EXPECT_EQ(flow.frameMs, 33u);
    EXPECT_FLOAT_EQ(flow.gameFrameScale, 33333.0f / kMicrosecondsPer30HzFrame);
  }
}

// The frame after the start of fixed steps is one too, however long the frames before them
// took: loading frames of 18 to 26 ms made her first step in the level 0.55 to 0.78 of a
// frame, and her first walk then fell once more than it does at a whole frame.
TEST_F(FrameTimingTest, FixedStepsStartWithTheFrameTheyAreStartedFor) {
  // The lengths lie below, at and above a fixed step, so the result can't come from the measured
  // frame.
  for (uint64_t loadingFrame : {2000u, 18500u, 26000u, 33333u, 250000u}) {
    SCOPED_TRACE(loadingFrame);
    flow.timingFlags = 0;
    RunFrames(6, loadingFrame);
    const uint32_t totalClock = flow.totalClockMs;
    // This rewrites the values of the frame already measured instead of waiting for the next
    // update. The total clock has counted that frame, so it must not move again.
    StartFixedStepTiming();
    EXPECT_EQ(flow.timingFlags & kTimingFixedStep, kTimingFixedStep);
    EXPECT_EQ(flow.frameMs, kFixedStepMs);
    const float fixedStep = static_cast<float>(kFixedStepMicroseconds) / kMicrosecondsPer30HzFrame;
    EXPECT_FLOAT_EQ(flow.gameFrameScale, fixedStep);
    EXPECT_FLOAT_EQ(flow.rawFrameScale, fixedStep);
    EXPECT_FLOAT_EQ(flow.frameScale, fixedStep);
    EXPECT_FLOAT_EQ(flow.gameFrameScaleX4096, fixedStep * 4096.0f);
    EXPECT_FLOAT_EQ(flow.gameFrameScaleCopy, fixedStep);
    EXPECT_EQ(flow.totalClockMs, totalClock) << "the frames measured keep the time they took";
  }
}

// The time scale in force still scales the re-timed frame, once; a paused frame stays a half step.
TEST_F(FrameTimingTest, StartingFixedStepsKeepsTheTimeScaleAndAPausedHalfStep) {
  TimeScaleChannel slow;
  slow.Init(4, 0.5f, 0.25f);
  slow.blendDuration = 0.0f;
  GetTimeScaleManager().SetChannel(slow);
  RunFrames(6, 12000);
  StartFixedStepTiming();
  EXPECT_NEAR(flow.rawFrameScale, 1.0f, 1e-4f);
  // 0.5 x 0.25 = 0.125. Scaling the already scaled frame again would give about 0.016, so the
  // factors must be applied to the fresh step. The raw scale leaves them out.
  EXPECT_NEAR(flow.gameFrameScale, 0.125f, 1e-4f);
  EXPECT_NEAR(flow.frameScale, 0.125f, 1e-4f);

  GetTimeScaleManager().Reset();
  flow.timingFlags = 0;
  flow.flagsB |= kFlagsBPausedTiming;
  flow.worldState = kWorldPausedOrLoading;
  RunFrames(1, 12000);
  // The pause wins over the fixed step for this frame, yet the flag is still set for those after
  // it.
  StartFixedStepTiming();
  EXPECT_EQ(flow.frameMs, kPausedFrameMs);
  EXPECT_FLOAT_EQ(flow.gameFrameScale, 0.5f);
  EXPECT_EQ(flow.timingFlags & kTimingFixedStep, kTimingFixedStep) << "fixed steps once the pause ends";
}

TEST_F(FrameTimingTest, PausedTimingRunsAtHalfScaleAndStopsTheGameClock) {
  RunFrames(6, 33333);
  uint32_t gameClock = flow.gameClockMs;
  uint32_t totalClock = flow.totalClockMs;
  flow.flagsB |= kFlagsBPausedTiming;
  flow.worldState = kWorldPausedOrLoading;
  RunFrames(1, 50000);
  EXPECT_EQ(flow.frameMs, kPausedFrameMs);
  EXPECT_FLOAT_EQ(flow.gameFrameScale, 0.5f);
  EXPECT_FLOAT_EQ(flow.frameScale, 50000.0f / kMicrosecondsPer30HzFrame);  // measured all the same
  // A paused frame stands alone: averaged with five earlier ones of 33333 it would be 36110.
  EXPECT_EQ(flow.averagedFrameMicroseconds, 50000u);
  EXPECT_EQ(flow.gameClockMs, gameClock);
  EXPECT_EQ(flow.totalClockMs, totalClock + kPausedFrameMs);
}

// The clock goes from 0xFFFFF000 to 0x100001000, so its low 32 bits drop to 0x1000. The length
// must still come out as 0x2000, not as a huge or negative step.
TEST_F(FrameTimingTest, PausedFrameAcrossTheLowWordWrapStaysShort) {
  g_nowMicroseconds = 0xFFFFF000ull;
  UpdateFrameTiming();
  flow.flagsB |= kFlagsBPausedTiming;
  RunFrames(1, 0x2000);  // the counter passes 2^32 microseconds
  EXPECT_EQ(flow.averagedFrameMicroseconds, 0x2000u);
}

// The game clock needs both a tracker state of play and a world state that lets it run; the last
// two cases fail on the tracker alone. The total clock moves in every case.
TEST_F(FrameTimingTest, GameClockRunsOnlyWhileAGameIsPlayed) {
  struct Case {
    int32_t state;
    uint8_t worldState;
    bool advances;
  };
  const Case cases[] = {
      {MainTracker::kPlayGame, kWorldPlay, true},
      {MainTracker::kEndNetRound, kWorldRoundEnded, true},
      {MainTracker::kPlayGame, kWorldHeldByMenu, true},
      {MainTracker::kPlayGame, kWorldResumedByScript, false},
      {MainTracker::kPlayGame, kWorldPausedOrLoading, false},
      {MainTracker::kPlayGame, kWorldFrozen, false},
      {MainTracker::kMainMenu, kWorldPlay, false},
      {MainTracker::kLoadLevel, kWorldPlay, false},
  };
  for (const Case& c : cases) {
    GetMainTracker().currentState = c.state;
    flow.worldState = c.worldState;
    uint32_t gameClock = flow.gameClockMs;
    uint64_t gameMicroseconds = flow.gameMicroseconds;
    uint32_t totalClock = flow.totalClockMs;
    RunFrames(1, 33333);
    // The clocks are compared as differences because they carry on from one case to the next.
    EXPECT_EQ(flow.gameClockMs - gameClock, c.advances ? flow.frameMs : 0u) << c.state << "/" << int(c.worldState);
    EXPECT_EQ(flow.gameMicroseconds - gameMicroseconds, c.advances ? flow.averagedFrameMicroseconds : 0u);
    EXPECT_EQ(flow.totalClockMs - totalClock, flow.frameMs);
  }
}

TEST_F(FrameTimingTest, TimeScaleFactorsScaleTheFrame) {
  RunFrames(6, 33333);
  TimeScaleChannel slow;
  slow.Init(4, 0.5f, 0.25f);
  // Without a blend the factors apply in full on the very next frame, so one frame is enough to
  // see them.
  slow.blendDuration = 0.0f;
  GetTimeScaleManager().SetChannel(slow);
  RunFrames(1, 33333);
  EXPECT_NEAR(flow.rawFrameScale, 1.0f, 1e-4f);
  EXPECT_NEAR(flow.gameFrameScale, 0.125f, 1e-4f);
  EXPECT_NEAR(flow.frameScale, 0.125f, 1e-4f);
  EXPECT_FLOAT_EQ(flow.gameFrameScaleCopy, flow.gameFrameScale);
  EXPECT_FLOAT_EQ(flow.gameFrameScaleX4096, flow.gameFrameScale * 4096.0f);

  // A playing cinematic takes the frame and keeps factor B off.
  PlayingCinematic cinematic;
  flow.cinematicHandler = &cinematic;
  RunFrames(1, 33333);
  EXPECT_EQ(cinematic.framesTaken, 1);
  // Only the 0.5 is left of the 0.125 above, because the factor 0.25 is not applied while the
  // cinematic plays.
  EXPECT_NEAR(flow.gameFrameScale, 0.5f, 1e-4f);
  // The handler is a local of this test, so the global state must not keep its address.
  flow.cinematicHandler = nullptr;
}

TEST_F(FrameTimingTest, TickCounterAdvancesByTheScaledFrameIn31Bits) {
  flow.tickCounter = 0x7FFFFFFFu;
  flow.timingFlags = kTimingFixedStep;
  RunFrames(1, 33333);
  // From the highest 31-bit value the first tick wraps to zero, so an advance of n ends at n - 1.
  EXPECT_EQ(flow.tickCounter, static_cast<uint32_t>(flow.gameFrameScale * 4096.0f) - 1u);
}

// A freeze lasts no longer than the next update, so code that wants it to hold must set it again
// each frame.
TEST_F(FrameTimingTest, FrameTimingUnfreezesTheTimeScale) {
  GetTimeScaleManager().frozen = 1;
  RunFrames(1, 33333);
  EXPECT_EQ(GetTimeScaleManager().frozen, 0);
}

}  // namespace
}  // namespace zyn
