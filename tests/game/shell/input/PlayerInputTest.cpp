/*
 * Feeds a zyn::PlayerInput from a scripted device and checks what Update makes of the events. The
 * usual path is to queue events with Button or Axis, call Update, then compare the getters with
 * the value, flag or number of reads expected. State carries over from one Update to the next
 * inside a test, so the order of the steps is part of each check. The clock is moved by hand,
 * which keeps the frame times fixed.
 */
#include "game/shell/input/PlayerInput.h"

#include <gtest/gtest.h>

#include "tests/game/shell/input/InputTestSupport.h"

namespace {

using inputtest::ManualClock;
using inputtest::ScriptedInputDevice;

TEST(PlayerInput, CountsComeFromTheDeviceOrDefaultTo16And4) {
  ScriptedInputDevice device(385, 20);
  zyn::PlayerInput withDevice(&device);
  EXPECT_EQ(withDevice.GetButtonCount(), 385u);
  EXPECT_EQ(withDevice.GetAxisCount(), 20u);
  zyn::PlayerInput without(nullptr);
  EXPECT_EQ(without.GetButtonCount(), 16u);
  EXPECT_EQ(without.GetAxisCount(), 4u);
}

TEST(PlayerInput, ReadsAgainWhileABatchComesBackFull) {
  struct Case {
    int events;
    // A full batch holds 512 events and gives no sign of being the last, so another read must
    // follow: 512 events take a second, empty read, and 1024 take 512 + 512 + 0, three reads.
    int expectedReads;
  } cases[] = {{0, 1}, {511, 1}, {512, 2}, {513, 2}, {1024, 3}};
  for (const Case& c : cases) {
    ManualClock clock;
    ScriptedInputDevice device(600, 4);
    zyn::PlayerInput input(&device);
    // The index wraps at 600, so even 1024 events stay within the device's button count.
    for (int i = 0; i < c.events; ++i) device.Button(uint32_t(i % 600), 1.0f);
    input.Update();
    EXPECT_EQ(device.reads, c.expectedReads) << c.events << " events";
    EXPECT_TRUE(device.pending.empty());
  }
}

TEST(PlayerInput, EventsOutsideTheCountsAreDropped) {
  ManualClock clock;
  ScriptedInputDevice device(16, 4);
  zyn::PlayerInput input(&device);
  // Indexes 15 and 3 are the last ones inside counts of 16 and 4; 16 and 4 are the first ones
  // outside, and their getters answer 0.
  device.Button(15, 1.0f);
  device.Button(16, 1.0f);
  device.Axis(3, 0.5f);
  device.Axis(4, 0.5f);
  input.Update();
  EXPECT_EQ(input.GetButtonValue(15), 1.0f);
  EXPECT_EQ(input.GetButtonValue(16), 0.0f);
  EXPECT_EQ(input.GetAxisRawValue(3), 0.5f);
  EXPECT_EQ(input.GetAxisValue(4), 0.0f);
}

TEST(PlayerInput, ButtonFlagsFollowCurrentAndPrevious) {
  ManualClock clock;
  ScriptedInputDevice device(16, 4);
  zyn::PlayerInput input(&device);
  struct Step {
    float value;
    // Bit 4 is down, 8 is up, 16 is just pressed and 32 is just released. The first 1.0 gives 4 +
    // 16 = 20, the drop to 0.4 gives 8 + 32 = 40, and 0.6 still counts as down.
    int flags;
  } steps[] = {{0.0f, 8}, {1.0f, 20}, {1.0f, 4}, {0.6f, 4}, {0.4f, 40}, {0.0f, 8}};
  for (const Step& step : steps) {
    clock.Advance(33);
    device.Button(2, step.value);
    input.Update();
    EXPECT_EQ(input.GetButtonFlags(2), step.flags) << "value " << step.value;
  }
  EXPECT_FALSE(input.AnyButtonWithFlags(4 | 16 | 32));
}

TEST(PlayerInput, JumpFilterHoldsBackOneFrameThenAccepts) {
  ManualClock clock;
  ScriptedInputDevice device(16, 4);
  zyn::PlayerInput input(&device);
  input.Update();
  device.Axis(0, -1.0f);
  clock.Advance(33);
  input.Update();
  ASSERT_EQ(input.GetAxisValue(0), -1.0f);  // filter off after Reset (limit 1,000,000)

  device.Axis(0, 1.0f);
  clock.Advance(33);
  input.Update();
  EXPECT_EQ(input.GetAxisValue(0), 1.0f) << "with the reset limit the jump passes";

  // Going from 1 to -1 is a change of 2, far over the limit of 0.4, so the filtered value waits
  // while the raw one moves at once.
  input.SetAxisJumpLimit(0, 0.4f);
  device.Axis(0, -1.0f);
  clock.Advance(33);
  input.Update();
  EXPECT_EQ(input.GetAxisValue(0), 1.0f) << "held at the previous value for one frame";
  EXPECT_EQ(input.GetAxisRawValue(0), -1.0f);
  clock.Advance(33);
  input.Update();
  EXPECT_EQ(input.GetAxisValue(0), -1.0f) << "accepted on the next frame";
}

TEST(PlayerInput, DisconnectedDeviceKeepsValuesAndReadsNothing) {
  ManualClock clock;
  ScriptedInputDevice device(16, 4);
  zyn::PlayerInput input(&device);
  device.Button(1, 1.0f);
  input.Update();
  EXPECT_FALSE(input.IsForcePending());
  device.connected = false;
  device.Button(1, 0.0f);
  // The read count stays at 1, so the queued release never reaches the input and the button keeps
  // its last value.
  input.Update();
  EXPECT_EQ(input.GetButtonValue(1), 1.0f);
  EXPECT_EQ(device.reads, 1);
}

TEST(PlayerInput, ForceFlagAsksForTheFullStateOnce) {
  ManualClock clock;
  ScriptedInputDevice device(16, 4);
  zyn::PlayerInput input(&device);
  // The flag is set from construction; an Update hands it to the device and clears it, and Reset
  // sets it again.
  EXPECT_TRUE(input.IsForcePending());
  input.Update();
  EXPECT_TRUE(device.lastForce);
  input.Update();
  EXPECT_FALSE(device.lastForce);
  input.Reset();
  input.Update();
  EXPECT_TRUE(device.lastForce);
}

TEST(PlayerInput, SnapshotRestoresValuesAndAsksForAFullRead) {
  ManualClock clock;
  ScriptedInputDevice device(16, 4);
  zyn::PlayerInput input(&device);
  device.Button(3, 1.0f);
  device.Axis(1, 0.25f);
  input.Update();
  input.SaveSnapshot(1);
  device.Button(3, 0.0f);
  device.Axis(1, -0.75f);
  clock.Advance(33);
  input.Update();
  // The restored values may no longer match the device, so the pending flag makes the next read
  // ask for its full state.
  input.RestoreSnapshot(1);
  EXPECT_EQ(input.GetButtonValue(3), 1.0f);
  EXPECT_EQ(input.GetAxisValue(1), 0.25f);
  EXPECT_TRUE(input.IsForcePending());
}

TEST(PlayerInput, ViewBasisValidity) {
  zyn::PlayerInput input(nullptr);
  // The basis needs axes of about unit length: 0.00001 is too short and 1.1 too long, in either
  // position tried here.
  const float x[4] = {1, 0, 0, 0}, y[4] = {0, 1, 0, 0}, tiny[4] = {0.00001f, 0, 0, 0}, big[4] = {1.1f, 0, 0, 0};
  struct Case {
    const float* a;
    const float* b;
    bool valid;
  } cases[] = {{x, y, true}, {tiny, y, false}, {x, big, false}};
  for (const Case& c : cases) {
    input.SetViewBasis(c.a, c.b);
    float a[4], b[4], z[4];
    EXPECT_EQ(input.GetViewBasis(a, b, z), c.valid);
  }
  input.SetViewBasis(x, y);
  input.Reset();
  float a[4], b[4], z[4];
  EXPECT_FALSE(input.GetViewBasis(a, b, z));
}

}  // namespace
