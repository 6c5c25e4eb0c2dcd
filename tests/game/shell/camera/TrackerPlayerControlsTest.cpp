/*
 * Drives TrackerPlayerControls with a scripted device and a manual clock, so axis, button and
 * activity readings come from known values. Device values reach the controls through
 * Input::Update, and the button test also sends them through a packed action map. Game flow state,
 * Input and the general bank's input data are global, so a test that changes one restores, shuts
 * down or clears it before its locals go.
 */
#include "game/shell/camera/TrackerPlayerControls.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/instance/Instance.h"
#include "game/shell/data/GeneralBank.h"
#include "game/shell/input/Input.h"
#include "game/shell/input/InputActionMap.h"
#include "game/shell/loop/GameFlowState.h"
#include "tests/game/shell/input/InputTestSupport.h"
#include "tests/support/InstanceFixtures.h"
#include "tools/packer/InputActionMapWriter.h"

namespace zyn::tracker_controls_test {

TEST(TrackerPlayerControlsTest, CameraInputIsBlockedForAPlayerWhileTheWorldIsPausedOrHeldByAMenu) {
  ::test::InstanceWorld world;
  Instance& player = world.Add(71);
  // The flag is the only difference set up between the two instances, so it alone decides whose
  // camera input can be blocked.
  player.flags |= Instance::kPlayerFlag;
  Instance& other = world.Add(72);
  const TrackerPlayerControls playerControls(&player);
  const TrackerPlayerControls otherControls(&other);
  const TrackerPlayerControls unowned(nullptr);
  struct Case {
    uint8_t worldState;
    bool blocked;
  };
  // Just two of these states block: the paused or loading one and the one held by a menu. A frozen
  // world does not.
  const Case cases[] = {
      {kWorldPlay, false},     {kWorldResumedByScript, false}, {kWorldPausedOrLoading, true},
      {kWorldFrozen, false},   {kWorldHeldByMenu, true},       {kWorldRoundEnded, false},
  };
  GameFlowState& flow = GetGameFlowState();
  const uint8_t saved = flow.worldState;
  for (const Case& c : cases) {
    flow.worldState = c.worldState;
    // The braces widen the uint8_t to int, because a stream would print it as a character.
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
  // These values, like the two pointer values below, are exact in binary floating point, which
  // lets the reads be compared with EXPECT_EQ.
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
  // Stick 1 is the left one: 0.25 and -0.5 give sqrt(0.3125), about 0.559.
  EXPECT_NEAR(controls.StickMagnitude(1), std::sqrt(0.25f * 0.25f + 0.5f * 0.5f), 1e-6f);
  EXPECT_TRUE(controls.IsActive());
  // With Y still at -0.5 the raw length would be sqrt(1.25), about 1.118, which the cap brings
  // down to 1.
  device.Axis(0, 1.0f);
  clock.Advance(33);
  Input::Update(false);
  EXPECT_EQ(controls.StickMagnitude(1), 1.0f) << "capped";
  // Rebinding takes effect on the next read, without another Input::Update; pad 0 still has its
  // left X at 1.0.
  controls.SetPad(1, true);
  EXPECT_EQ(controls.Axis(kAxisLeftX), 0.0f) << "a pad without input";
  Input::Shutdown();
}

// The free camera's buttons are the pad device's own: a button the device's map feeds reads
// pressed on the frame it goes down and held while it stays down, on the bound pad only.
TEST(TrackerPlayerControlsTest, ButtonsAreThoseOfTheBoundPadsDevice) {
  constexpr int32_t kMenuButton = 103;  // the free camera's depth-of-field menu
  packer::InputActionMapWriter writer;
  writer.AddAction(kMenuButton, writer.AddSource(kInputSourceButton, 3, 0.5f, 1.0f)).priority = 1;
  const std::vector<uint8_t> bytes = writer.Write();
  // The map points into bytes, and the bank data points at the map, so both locals must outlive
  // every Input::Update below.
  InputActionMap map{bytes.data(), static_cast<uint32_t>(bytes.size())};
  SetGeneralBankInputData({&map, 1, nullptr, 0});
  inputtest::ManualClock clock;
  inputtest::ScriptedInputDevice device(16, 4);
  Input::InitWithDevice(&device);
  TrackerPlayerControls padZero(nullptr);
  padZero.SetPad(0, true);
  TrackerPlayerControls padOne(nullptr);
  padOne.SetPad(1, true);
  const TrackerPlayerControls unbound(nullptr);
  // Input takes in the device before the controls update from it. Only padZero is updated; the
  // other two are read without an Update of their own.
  const auto frame = [&] {
    clock.Advance(33);
    Input::Update(false);
    padZero.Update();
  };
  frame();
  EXPECT_FALSE(padZero.IsButtonHeld(kMenuButton));
  device.Button(3, 1.0f);
  frame();
  EXPECT_TRUE(padZero.IsButtonPressed(kMenuButton));
  EXPECT_TRUE(padZero.IsButtonHeld(kMenuButton));
  EXPECT_NE(padZero.ActivityFlags() & PlayerControls::kButtonActivity, 0) << "a press is activity";
  EXPECT_TRUE(unbound.IsButtonPressed(kMenuButton)) << "unbound controls read the first device";
  EXPECT_FALSE(padOne.IsButtonHeld(kMenuButton)) << "another pad's device";
  EXPECT_FALSE(padZero.IsButtonHeld(kMenuButton + 1)) << "a button nothing feeds";
  EXPECT_FALSE(padZero.IsButtonHeld(kInputActionSlotCount)) << "past the device's buttons";
  // The device button is left at 1.0, so this is the second frame of the same press.
  frame();
  EXPECT_FALSE(padZero.IsButtonPressed(kMenuButton)) << "pressed on the first frame only";
  EXPECT_TRUE(padZero.IsButtonHeld(kMenuButton));
  device.Button(3, 0.0f);
  frame();
  EXPECT_FALSE(padZero.IsButtonHeld(kMenuButton));
  Input::Shutdown();
  // Drops the bank's pointer to the local map before the map is destroyed.
  SetGeneralBankInputData({});
}

}  // namespace zyn::tracker_controls_test
