// The frame's level-restart and unit-reload checks: which requests start which level
// change, and what the level's teardown leaves.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/pause/PauseManager.h"
#include "engine/instance/lifecycle/CheckpointRecord.h"
#include "engine/world/GameInformation.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "game/shell/frame/GameFrame.h"
#include "game/shell/frame/LevelRestart.h"
#include "game/shell/level/LevelChange.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/save/SaveSystem.h"
#include "tests/support/RecordingSets.h"

namespace zyn {
namespace {

using ::test::TakeCalls;

// The teardown both checks run before they leave a level change pending.
const std::vector<std::string> kTeardown = {"reset per-player state",   "stop level sounds",
                                            "sound reset",              "release multiplayer data",
                                            "clear action definitions", "release objectives",
                                            "clear replicated objects"};

// Drives the two checks directly or through a world frame and reads the outcome from the flow
// state and the recorded calls. Both checks leave their decision in pendingLevelChange and share
// one teardown, so most tests compare the kind of change with whether kTeardown was recorded. Flow
// state, saved state and stream units are global, hence the resets before and after each test.
class LevelRestartTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetGameFlowState();
    InitSaveSystem();
    ResetStreamUnits();
    // Starts without a current unit; the reload test names one for itself.
    GetGameInformation().unitId = -1;
    TakeCalls();
  }
  void TearDown() override {
    ShutdownSaveSystem();
    ResetStreamUnits();
    ResetGameFlowState();  // a requested level change must not reach the next test
  }

  ::test::FrameLayers recorders;
};

// Either request alone starts a restart and stops the frame. With a restart checkpoint saved, the
// same requests give an in-place change and the frame goes on, but a checkpoint without a request
// does nothing. The B flag survives a restart of kind one and is cleared by the in-place change,
// as the third and fifth rows show.
TEST_F(LevelRestartTest, RestartRequestsStartKindOneOrKeepTheFrameGoingWithKindFive) {
  struct Case {
    bool flagB;          // flags B 0x100
    bool restartFlag;    // the game information's 0x20
    bool restartSaved;   // the game information's 0x40: a restart checkpoint exists
    bool stopsFrame;
    uint8_t kind;        // pending level change afterwards
    bool flagBAfter;
  };
  const Case cases[] = {
      {false, false, false, false, kLevelChangeNone, false},
      {false, false, true, false, kLevelChangeNone, false},
      {true, false, false, true, kLevelChangeRestart, true},
      {false, true, false, true, kLevelChangeRestart, false},
      {true, false, true, false, kLevelChangeInPlace, false},
      {true, true, true, false, kLevelChangeInPlace, false},
  };
  for (const Case& c : cases) {
    // Has to come before the flags are set: the code below sets the 0x40 flag but does not clear
    // it, so the second row's checkpoint would otherwise still count in the third.
    ResetSavedState(true);
    GameFlowState& flow = GetGameFlowState();
    ResetGameFlowState();
    // Begins in the paused state so that the teardown's switch to play is visible; starting in
    // play would make the last check pass without it.
    flow.worldState = kWorldPausedOrLoading;
    if (c.flagB) flow.flagsB |= kFlagsBLevelRestart;
    SetSaveRestartFlag(c.restartFlag);
    // The 64 in the name is decimal for the 0x40 of restartSaved.
    if (c.restartSaved) SetSaveFlag64();
    // The count runs on across cases, so the number of discarded checkpoint records is taken as a
    // difference: 1 with a teardown, 0 without.
    const uint32_t discardedBefore = DP_Checkpts::DestroyedCount();
    TakeCalls();

    EXPECT_EQ(CheckLevelRestart(), c.stopsFrame) << c.flagB << c.restartFlag << c.restartSaved;
    EXPECT_EQ(flow.pendingLevelChange, c.kind);
    EXPECT_EQ((flow.flagsB & kFlagsBLevelRestart) != 0, c.flagBAfter);
    const bool tornDown = c.kind != kLevelChangeNone;
    EXPECT_EQ(TakeCalls(), tornDown ? kTeardown : std::vector<std::string>{});
    EXPECT_EQ(DP_Checkpts::DestroyedCount() - discardedBefore, tornDown ? 1u : 0u);
    EXPECT_EQ(flow.loadPending, tornDown ? 1 : 0);
    EXPECT_EQ(flow.worldState, tornDown ? kWorldPlay : kWorldPausedOrLoading);
  }
}

// The recorded calls must be the teardown and nothing more, so no system ran after it. The 33 ms
// frame length makes the clock check meaningful, as a clock that had advanced would read 33.
TEST_F(LevelRestartTest, RestartStopsTheWorldFrameBeforeItsClockAndSystems) {
  GameFlowState& flow = GetGameFlowState();
  flow.flagsB |= kFlagsBLevelRestart;
  flow.frameMs = 33;
  RunWorldFrame(flow);
  EXPECT_EQ(TakeCalls(), kTeardown);
  EXPECT_EQ(flow.worldClockMs, 0u);
}

// An in-place reload needs both the reload byte and a loaded unit. If either is lacking, the
// request becomes a level change with the full teardown; without a request nothing happens, even
// when both are there.
TEST_F(LevelRestartTest, UnitReloadIsInPlaceWhenItCanBeElseALevelChangeOfKindThree) {
  struct Case {
    bool requested;      // flags C 0x80000
    bool inPlace;        // the in-place reload byte
    bool unitLoaded;     // the game information's unit is loaded
    uint8_t kind;
  };
  const Case cases[] = {
      {false, true, true, kLevelChangeNone},
      {true, true, true, kLevelChangeNone},  // rebuilt in place
      {true, false, true, kLevelChangeReloadUnit},
      {true, true, false, kLevelChangeReloadUnit},
      {true, false, false, kLevelChangeReloadUnit},
  };
  for (const Case& c : cases) {
    // Empties the slots again, since an earlier row may have left unit 7 loaded in slot 3.
    ResetStreamUnits();
    GameFlowState& flow = GetGameFlowState();
    ResetGameFlowState();
    if (c.requested) flow.flagsC |= kFlagsCReloadUnit;
    flow.inPlaceReload = c.inPlace ? 1 : 0;
    GetGameInformation().unitId = 7;
    if (c.unitLoaded) {
      // The slot number differs from the unit id, so the unit has to be found by its id and not by
      // using 7 as an index.
      StreamUnit& slot = GetStreamUnits()[3];
      slot.unitId = 7;
      slot.state = StreamUnit::kLoaded;
    }
    TakeCalls();

    CheckUnitReload();
    // The request is used up by both outcomes; left set, it would start another reload at the next
    // check.
    EXPECT_EQ(flow.flagsC & kFlagsCReloadUnit, 0u) << c.requested << c.inPlace << c.unitLoaded;
    EXPECT_EQ(flow.pendingLevelChange, c.kind);
    const std::vector<std::string> calls = TakeCalls();
    // One teardown step stands for the whole here, because an in-place reload may record calls of
    // its own; the complete list is compared only for the level change.
    const bool tornDown = std::find(calls.begin(), calls.end(), "clear replicated objects") != calls.end();
    EXPECT_EQ(tornDown, c.kind == kLevelChangeReloadUnit);  // an in-place reload keeps the level
    if (c.kind == kLevelChangeReloadUnit) {
      EXPECT_EQ(calls, kTeardown);
    }
    EXPECT_EQ(flow.loadPending, c.kind == kLevelChangeReloadUnit ? 1 : 0);
  }
}

TEST_F(LevelRestartTest, TeardownResetsThePauseManager) {
  PauseManager::Create();
  CallbackStatic1P<void, unsigned int> requester([](unsigned int) {});
  GetPauseManager()->AddRequest(&requester);
  GetPauseManager()->Update();
  // Confirms that the request has taken effect, without which the two checks after the reload
  // would prove nothing.
  ASSERT_TRUE(GetPauseManager()->IsPaused());
  // No unit is loaded in this test, so the request takes the path with the teardown and not the
  // in-place one.
  GetGameFlowState().flagsC |= kFlagsCReloadUnit;
  CheckUnitReload();
  EXPECT_FALSE(GetPauseManager()->IsPaused());
  EXPECT_FALSE(GetPauseManager()->HasRequesters());
  // Runs while the requester, a local of this test, still exists.
  PauseManager::Destroy();
}

}  // namespace
}  // namespace zyn
