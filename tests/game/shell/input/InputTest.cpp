/*
 * Checks the Input service over a scripted device, without the keyboard, pad and remapping layers.
 * The fixture builds a map with one action, publishes it as general bank data and starts the
 * service; a test then queues button events, steps frames and asks about the action. The tests
 * cover access checks, action type states, pausing, and snapshots that set input and rumble aside.
 * The service is global, so every fixture test ends with a shutdown.
 */
#include "game/shell/input/Input.h"

#include <gtest/gtest.h>

#include "engine/padshock/PadShock.h"
#include "game/shell/data/GeneralBank.h"
#include "game/shell/input/InputActionEvaluator.h"
#include "game/shell/input/PadRumble.h"
#include "game/shell/input/PlayerInput.h"
#include "tests/game/shell/input/InputTestSupport.h"
#include "tools/packer/InputActionMapWriter.h"

namespace {

using inputtest::ManualClock;
using inputtest::ScriptedInputDevice;
namespace Input = zyn::Input;

using inputtest::kJump;

// Input over a scripted device with a one-action map: button 3 held writes slot 17.
class InputServiceTest : public ::testing::Test {
 protected:
  // The map only points into bytes, so bytes must stay alive and unchanged while the map is
  // published. The data is set before the service starts.
  void SetUp() override {
    const uint8_t button = writer.AddSource(zyn::kInputSourceButton, 3, 0.5f, 1.0f);
    writer.AddAction(kJump, button).priority = 1;
    bytes = writer.Write();
    map = {bytes.data(), uint32_t(bytes.size())};
    zyn::SetGeneralBankInputData({&map, 1, nullptr, 0});
    Input::InitWithDevice(&device);
  }
  // The service stops before the map data is withdrawn, so it does not run without its map.
  void TearDown() override {
    Input::Shutdown();
    zyn::SetGeneralBankInputData({});
  }
  void Frame(uint32_t milliseconds = 33, bool force = false) {
    clock.Advance(milliseconds);
    Input::Update(force);
  }

  ManualClock clock;
  ScriptedInputDevice device{16, 4};
  packer::InputActionMapWriter writer;
  std::vector<uint8_t> bytes;
  zyn::InputActionMap map;
};

TEST_F(InputServiceTest, QueriesAnswerOnlyWithTheAccessTokenAndPlayerZero) {
  device.Button(3, 1.0f);
  Frame();
  EXPECT_TRUE(Input::WasButtonPressed(0, kJump, -1));
  EXPECT_TRUE(Input::IsActionHeld(0, kJump, -1));
  EXPECT_TRUE(Input::IsActionTriggered(-1, kJump, -1)) << "player -1 means player 0 here";
  EXPECT_EQ(Input::GetActionValue(0, kJump, -1), 1.0f);
  EXPECT_TRUE(Input::WasRawButtonPressed(0, 3));
  // The accepted token is -1. The first two cases fail on the token and the third on the player,
  // and a refused query answers false, 0 or null instead of failing.
  struct Case {
    int player, token;
  } refused[] = {{0, 0}, {0, 5}, {1, -1}};
  for (const Case& c : refused) {
    EXPECT_FALSE(Input::WasButtonPressed(c.player, kJump, c.token));
    EXPECT_FALSE(Input::IsActionHeld(c.player, kJump, c.token));
    EXPECT_FALSE(Input::IsActionTriggered(c.player, kJump, c.token));
    EXPECT_EQ(Input::GetActionValue(c.player, kJump, c.token), 0.0f);
  }
  EXPECT_FALSE(Input::IsActionHeld(-1, kJump, -1)) << "player -1 is refused where not accepted";
  EXPECT_FALSE(Input::IsActionHeld(0, zyn::kInputActionSlotCount, -1));
  EXPECT_TRUE(Input::IsDevicePresent(0));
  EXPECT_FALSE(Input::IsDevicePresent(1));
  // The action states whole, in action order, under the same refusals.
  const zyn::InputActionState* states = Input::ActionStates(0, -1);
  ASSERT_NE(states, nullptr);
  EXPECT_NE(states[kJump].flags & zyn::kInputHeld, 0);
  for (const Case& c : refused) EXPECT_EQ(Input::ActionStates(c.player, c.token), nullptr);
}

TEST_F(InputServiceTest, ButtonLabelNamesComeFromTheDevice) {
  struct Named : ScriptedInputDevice {
    Named() : ScriptedInputDevice(16, 4) {}
    const char* GetButtonName(int button) override { return button == 0 ? "SPACE" : nullptr; }
  } named;
  Input::Shutdown();
  Input::InitWithDevice(&named);
  EXPECT_STREQ(Input::GetButtonLabelName(0), "SPACE");
  // The device returns null for button 1, and the label falls back to a printable string.
  EXPECT_STREQ(Input::GetButtonLabelName(1), "?");
}

TEST_F(InputServiceTest, PadButtonGroups) {
  struct Case {
    int button;
    bool start, back, face, left, right, dpad;
  } cases[] = {
      {10, true, false, false, false, false, false}, {11, false, true, false, false, false, false},
      {2, false, false, true, false, false, false},   {6, false, false, false, true, false, false},
      {7, false, false, false, false, true, false},   {13, false, false, false, false, false, true},
  };
  for (const Case& c : cases) {
    device.Button(uint32_t(c.button), 1.0f);
    Frame();
    EXPECT_TRUE(Input::AnyPadButtonGroupPressed(0, c.start, c.back, c.face, c.left, c.right, c.dpad, -1)) << c.button;
    // The inverted flags ask for the other five groups, which proves that the button belongs to
    // its own group alone. The call after it has the right groups but fails on token 0.
    EXPECT_FALSE(Input::AnyPadButtonGroupPressed(0, !c.start, !c.back, !c.face, !c.left, !c.right, !c.dpad, -1));
    EXPECT_FALSE(Input::AnyPadButtonGroupPressed(0, c.start, c.back, c.face, c.left, c.right, c.dpad, 0));
    // Released and read before the next case, so that a button still down cannot answer for
    // another group.
    device.Button(uint32_t(c.button), 0.0f);
    Frame();
  }
}

TEST_F(InputServiceTest, ActionTypeStates) {
  Input::ResetActionTypeStates();
  for (int type = 0; type < zyn::kInputActionTypeCount; ++type) {
    const bool off = type == 1 || type == 3 || type == 5 || type == 19 || type == 20;
    EXPECT_EQ(Input::GetActionTypeState(type), off ? 0 : -1) << type;
  }
  EXPECT_TRUE(Input::GetActionTypeChangedFlag());
  // The call returns the previous state, not the new one. Type 17 already held -1, so writing -1
  // is no change and the flag reads false.
  EXPECT_EQ(Input::SetActionTypeState(17, -1, true), -1);
  EXPECT_FALSE(Input::GetActionTypeChangedFlag()) << "kept";
  EXPECT_EQ(Input::SetActionTypeState(1, -1, false), 0);
  EXPECT_EQ(Input::GetActionTypeState(1), 0) << "type 1 only ever holds 0";
  // Save keeps a copy of the states. Type 2 then becomes 44 and the clear sets type 6 to 0, and
  // restoring brings both back to -1.
  Input::SaveActionTypeStates();
  EXPECT_EQ(Input::SetActionTypeState(2, 44, true), -1);
  Input::ClearActionTypeStates();
  EXPECT_EQ(Input::GetActionTypeState(6), 0);
  Input::RestoreActionTypeStates();
  EXPECT_EQ(Input::GetActionTypeState(2), -1);
  EXPECT_EQ(Input::GetActionTypeState(6), -1);
}

TEST_F(InputServiceTest, PauseStopsUpdatesExceptForcedOnes) {
  Input::Pause();
  EXPECT_TRUE(Input::IsPaused());
  // The event waits in the device while the service is paused, so the forced frame is the first to
  // act on it.
  device.Button(3, 1.0f);
  Frame();
  EXPECT_FALSE(Input::IsActionHeld(0, kJump, -1));
  Frame(33, true);
  EXPECT_TRUE(Input::IsActionHeld(0, kJump, -1));
  Input::Resume();
  EXPECT_FALSE(Input::IsPaused());
  // The button was never released, yet the action is no longer held.
  EXPECT_FALSE(Input::IsActionHeld(0, kJump, -1)) << "resuming resets the input";
}

TEST_F(InputServiceTest, SnapshotsNestTwoDeepAndAThirdIsRefused) {
  EXPECT_TRUE(Input::PushSnapshot());
  EXPECT_TRUE(Input::PushSnapshot());
  EXPECT_FALSE(Input::PushSnapshot());
  EXPECT_EQ(Input::GetSnapshotDepth(), 2);
  Input::PopSnapshot();
  Input::PopSnapshot();
  // One pop more than was pushed: at depth 0 it does nothing, and the depth does not go negative.
  Input::PopSnapshot();
  EXPECT_EQ(Input::GetSnapshotDepth(), 0);
}

// The press time is shifted by the time spent under the snapshot, 30 frames of 33 ms or 990 ms. A
// hold therefore measures the same length after the menu as before it, and the action stays held
// without a new press event.
TEST_F(InputServiceTest, PoppedActionHoldTimeSkipsTheMenu) {
  device.Button(3, 1.0f);
  Frame();
  const int32_t pressed = Input::GetPlayerInput(0)->GetEvaluator()->GetSlot(kJump).pressTime;
  Frame();
  ASSERT_TRUE(Input::PushSnapshot());
  for (int i = 0; i < 30; ++i) Frame();  // a second in the menu, button still down
  Input::PopSnapshot();
  const zyn::InputActionState& slot = Input::GetPlayerInput(0)->GetEvaluator()->GetSlot(kJump);
  EXPECT_TRUE(slot.flags & zyn::kInputHeld);
  EXPECT_EQ(slot.pressTime, pressed + 30 * 33) << "the press moves forward by the time in the menu";
}

TEST_F(InputServiceTest, SnapshotSetsRumbleRequestsAsideAndBringsThemBack) {
  zyn::RequestRumble(0, 0.5f, 1.0f, 0.0f, 0.0f, nullptr);
  ASSERT_TRUE(Input::PushSnapshot());
  EXPECT_EQ(zyn::PadShock::GetPlayer(0)->GetDirectRow(0).value[0], 0.0f);
  Input::PopSnapshot();
  EXPECT_EQ(zyn::PadShock::GetPlayer(0)->GetDirectRow(0).value[0], 0.5f);
  // Rumble requests live in PadShock and the fixture's teardown does not reset it, so the restored
  // 0.5 would otherwise carry over into later tests.
  zyn::PadShock::Reset();
}

TEST_F(InputServiceTest, SelectActionMapOfAMissingIndexKeepsTheMap) {
  // Just one map is published, so index 5 does not exist; the call is ignored and the current map
  // keeps working.
  Input::SelectActionMap(5);
  device.Button(3, 1.0f);
  Frame();
  EXPECT_TRUE(Input::IsActionHeld(0, kJump, -1));
}

// Eight zero bytes are too few for a map header. EXPECT_DEATH runs the call in a child process and
// matches the message, so the abort does not end the test run.
TEST(InputServiceDeath, BrokenActionMapIsFatalWithItsFault) {
  std::vector<uint8_t> bytes(8, 0);
  zyn::InputActionMap map{bytes.data(), uint32_t(bytes.size())};
  zyn::PlayerInput input(nullptr);
  EXPECT_DEATH(input.SetActionMap(map, 0), "Broken input action map: map shorter than its header");
}

}  // namespace
