#include "game/shell/camera/TrackerPlayerControls.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/instance/Instance.h"
#include "game/shell/input/Input.h"
#include "game/shell/loop/GameFlowState.h"
#include "tests/game/shell/input/InputTestSupport.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn::tracker_controls_test {

TEST(TrackerPlayerControlsTest, CameraInputIsBlockedForAPlayerWhileTheWorldIsPausedOrHeldByAMenu) {
  ::test::InstanceWorld world;
  Instance& player = world.Add(71);
  player.flags |= Instance::kPlayerFlag;
  Instance& other = world.Add(72);
  const TrackerPlayerControls playerControls(&player);
  const TrackerPlayerControls otherControls(&other);
  const TrackerPlayerControls unowned(nullptr);
  struct Case {
    uint8_t worldState;
    bool blocked;
  };
  const Case cases[] = {
      {kWorldPlay, false},     {kWorldResumedByScript, false}, {kWorldPausedOrLoading, true},
      {kWorldFrozen, false},   {kWorldHeldByMenu, true},       {kWorldRoundEnded, false},
  };
  GameFlowState& flow = GetGameFlowState();
  const uint8_t saved = flow.worldState;
  for (const Case& c : cases) {
    flow.worldState = c.worldState;
    EXPECT_EQ(playerControls.IsCameraInputBlocked(), c.blocked) << int{c.worldState};
    EXPECT_FALSE(otherControls.IsCameraInputBlocked()) << int{c.worldState};
    EXPECT_FALSE(unowned.IsCameraInputBlocked()) << int{c.worldState};
  }
  flow.worldState = saved;
}

TEST(TrackerPlayerControlsTest, AxesAreThePadsSticksAndThePointersMovement) {
  inputtest::ManualClock clock;
  inputtest::ScriptedInputDevice device(16, 18);
  Input::InitWithDevice(&device);
  TrackerPlayerControls controls(nullptr);
  EXPECT_EQ(controls.Axis(kAxisRightX), 0.0f) << "no pad bound";
  controls.SetPad(0, true);
  const float values[] = {0.25f, -0.5f, 0.75f, -1.0f};
  for (uint32_t axis = 0; axis < 4; ++axis) device.Axis(axis, values[axis]);
  device.Axis(16, 0.125f);
  device.Axis(17, -0.375f);
  clock.Advance(33);
  Input::Update(false);
  EXPECT_EQ(controls.Axis(kAxisLeftX), 0.25f);
  EXPECT_EQ(controls.Axis(kAxisLeftY), -0.5f);
  EXPECT_EQ(controls.Axis(kAxisRightX), 0.75f);
  EXPECT_EQ(controls.Axis(kAxisRightY), -1.0f);
  EXPECT_EQ(controls.Axis(kAxisMouseX), 0.125f);
  EXPECT_EQ(controls.Axis(kAxisMouseY), -0.375f);
  EXPECT_EQ(controls.Axis(6), 0.0f);
  EXPECT_NEAR(controls.StickMagnitude(1), std::sqrt(0.25f * 0.25f + 0.5f * 0.5f), 1e-6f);
  EXPECT_TRUE(controls.IsActive());
  device.Axis(0, 1.0f);
  clock.Advance(33);
  Input::Update(false);
  EXPECT_EQ(controls.StickMagnitude(1), 1.0f) << "capped";
  controls.SetPad(1, true);
  EXPECT_EQ(controls.Axis(kAxisLeftX), 0.0f) << "a pad without input";
  Input::Shutdown();
}

}  // namespace zyn::tracker_controls_test
