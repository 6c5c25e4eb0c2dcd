/*
 * Tests the device that joins keyboard, mouse and the active pad into one numbering of buttons and
 * axes. Scripted pads supply pad states and record motor speeds, while keys and mouse buttons come
 * in as forwarded raw input records; the tests then read events back by kind and index. Pads are
 * usually connected before Open, because opening scans for them. Rescans, packet changes and a
 * hand-moved clock decide what later calls see. The device, the input mode and the UI hooks are
 * global, so TearDown closes or resets them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "game/shell/input/InputMode.h"
#include "game/shell/input/InputUiHooks.h"
#include "game/shell/input/PCCombinationInputDevice.h"
#include "game/shell/input/PCXInputDevice.h"
#include "tests/game/shell/input/InputTestSupport.h"
#include "tests/game/shell/input/ScriptedPadSource.h"

namespace {

using inputtest::ManualClock;
using inputtest::ScriptedPadSource;

// The combination device opened over scripted pads.
class PadsTest : public ::testing::Test {
 protected:
  // Called by the tests themselves and not from a SetUp, so that they can connect pads first.
  void Open() {
    ASSERT_TRUE(zyn::OpenDirectInput());
    combination = zyn::GetCombinationInputDevice();
  }
  void TearDown() override {
    // Has to happen while the scripted pads still exist, since closing comes before the members
    // are destroyed.
    zyn::CloseDirectInput();
    zyn::GetInputMode() = {};
    zyn::GetInputUiHooks() = {};
  }
  // Reads the combination device; returns the value of one event (NaN when absent).
  float Read(uint32_t kind, uint32_t index, bool force = false) {
    // A real read, not a lookup: it overwrites the events and the count, and it uses up the pad's
    // new packet. A second look at the same pad state therefore needs force.
    count = combination->ReadEvents(events, 512, force);
    for (uint32_t i = 0; i < count; ++i) {
      if (events[i].kind == kind && events[i].index == index) return events[i].value;
    }
    // Zero would be taken for a control at rest, so a missing event needs a value of its own.
    return std::nanf("");
  }

  ManualClock clock;
  ScriptedPadSource pads;
  zyn::PCCombinationInputDevice* combination = nullptr;
  zyn::InputEvent events[512];
  uint32_t count = 0;
};

TEST_F(PadsTest, CombinedNumberingWithoutAPad) {
  Open();
  // The keyboard comes last: 257 keys from index 128 fill 128 to 384, which makes 385 buttons.
  EXPECT_EQ(combination->GetButtonCount(), 385);
  EXPECT_EQ(combination->GetAxisCount(), 20);
  EXPECT_STREQ(combination->GetName(), "Unknown");
  platform::RawInputRecord key{};
  key.kind = platform::RawInputRecord::kKeyboard;
  // The scan code gives the index read below: 128 + 0x39 = 185.
  key.keyboard = {0x39, 0, 32};
  zyn::ForwardInputMessage(platform::kMessageRawInput, 0, 0, &key);
  platform::RawInputRecord right{};
  right.kind = platform::RawInputRecord::kMouse;
  right.mouse = {0, platform::kMouseRightDown, 0, 0, 0};
  zyn::ForwardInputMessage(platform::kMessageRawInput, 0, 0, &right);

  EXPECT_EQ(Read(zyn::kInputEventButton, 128 + 0x39), 1.0f);
  // 332 events in all, the pad's among them: without a pad its controls are still reported, as
  // zeros, and here that needs no force.
  EXPECT_EQ(count, 8u + 32u + 257u + 35u);
  EXPECT_EQ(Read(zyn::kInputEventButton, 96 + 2), 1.0f);
  EXPECT_EQ(Read(zyn::kInputEventAxis, 15), 0.0f) << "pad axes read zero without a pad";
  EXPECT_EQ(Read(zyn::kInputEventButton, 95), 0.0f);
  EXPECT_EQ(Read(zyn::kInputEventAxis, 18), 0.0f) << "mouse wheel axis";
  EXPECT_FALSE(combination->IsPadButton(64));
  EXPECT_EQ(combination->GetMotorCount(), 0);
  EXPECT_EQ(combination->GetMotorType(0), zyn::kNoMotorType);
  EXPECT_STREQ(combination->GetButtonName(128 + 0x11), "W");
  EXPECT_EQ(combination->GetButtonName(63), nullptr);
}

TEST_F(PadsTest, SilencedKeysReadZeroButKeepTheirIndex) {
  Open();
  platform::RawInputRecord key{};
  key.kind = platform::RawInputRecord::kKeyboard;
  key.keyboard = {0x1E, 0, 'A'};
  zyn::ForwardInputMessage(platform::kMessageRawInput, 0, 0, &key);
  // Silencing acts on reading and leaves the key's state alone, so the key reads as down again
  // afterwards without a new message.
  combination->SetKeyboardKeysSilenced(true);
  EXPECT_EQ(Read(zyn::kInputEventButton, 128 + 0x1E), 0.0f);
  combination->SetKeyboardKeysSilenced(false);
  EXPECT_EQ(Read(zyn::kInputEventButton, 128 + 0x1E), 1.0f);
}

TEST_F(PadsTest, ActivePadReportsInTheCombinedNumbering) {
  // The second slot, to show that the slot number reaches both the name, which counts from 1, and
  // the identifier, which counts from 0.
  pads.connected[1] = true;
  Open();
  EXPECT_STREQ(combination->GetName(), "Xbox 360 Controller");
  ASSERT_EQ(combination->GetFoundPadCount(), 1);
  EXPECT_STREQ(combination->GetFoundPad(0).name, " - 2");
  uint8_t expected[zyn::kPadIdentifierSize];
  zyn::MakeStandardPadIdentifier(1, expected);
  EXPECT_EQ(std::memcmp(combination->GetPreferredPad(), expected, sizeof(expected)), 0);

  platform::PadState state{};
  state.buttons = platform::kPadA | platform::kPadDpadLeft;
  state.rightTrigger = 51;
  state.leftY = 32767;  // full up
  pads.Set(1, state);
  // This read takes the new packet; those after it look at the same one and so pass force.
  EXPECT_EQ(Read(zyn::kInputEventButton, 64 + 3), 1.0f) << "A";
  EXPECT_EQ(Read(zyn::kInputEventButton, 64 + 14, true), 1.0f) << "d-pad left";
  EXPECT_FLOAT_EQ(Read(zyn::kInputEventButton, 64 + 5, true), 0.2f) << "right trigger / 255";
  // The sign is turned round, and 32767 / 32768 falls just short of 1, hence the tolerance.
  EXPECT_NEAR(Read(zyn::kInputEventAxis, 8 + 1, true), -1.0f, 1e-4f) << "up is negative";
  // Nobody set the mode: reading a pad in use switched it.
  EXPECT_TRUE(zyn::GetInputMode().pad);
  EXPECT_TRUE(combination->IsPadButton(64));
  EXPECT_EQ(combination->GetMotorCount(), 2);
}

TEST_F(PadsTest, SamePacketGivesNoPadEventsUnlessForced) {
  pads.connected[0] = true;
  Open();
  pads.Set(0, platform::PadState{});
  // The state is all zeros and still gives events, since a new packet reports every control's
  // value and not just the changes.
  EXPECT_FALSE(std::isnan(Read(zyn::kInputEventButton, 64)));
  EXPECT_TRUE(std::isnan(Read(zyn::kInputEventButton, 64))) << "unchanged packet";
  EXPECT_FALSE(std::isnan(Read(zyn::kInputEventButton, 64, true)));
}

TEST_F(PadsTest, StickDeadZoneAndRescale) {
  pads.connected[0] = true;
  Open();
  // 10000 lies inside both dead zones. At 20000 the left stick passes unscaled as 0.610, while the
  // right one has its zone of 10496 taken off and is stretched by 32768 / (32768 - 10496) =
  // 1.4712644, giving 9504 x 1.4712644 / 32768 = 0.427. The stretch lets a full push still reach
  // about 1.
  struct Case {
    int16_t leftX, rightX;
    float left, right;
  } cases[] = {
      {10000, 10000, 0.0f, 0.0f},
      {20000, 20000, 20000.0f / 32768.0f, (20000.0f - 10496.0f) * 1.4712644f / 32768.0f},
      {32767, 32767, 32767.0f / 32768.0f, 32767.0f / 32768.0f},
  };
  for (const Case& c : cases) {
    platform::PadState state{};
    state.leftX = c.leftX;
    state.rightX = c.rightX;
    pads.Set(0, state);
    EXPECT_NEAR(Read(zyn::kInputEventAxis, 8 + 0), c.left, 1e-4f) << c.leftX;
    EXPECT_NEAR(Read(zyn::kInputEventAxis, 8 + 2, true), c.right, 1e-4f) << c.rightX;
  }
  // Given the stick's second axis, yet the check below reads its first: the options hold for the
  // whole stick. With the dead zone on, 5000 would read 0.
  combination->SetStickOptions(8 + 1, false, false);
  platform::PadState state{};
  state.leftX = 5000;
  pads.Set(0, state);
  EXPECT_NEAR(Read(zyn::kInputEventAxis, 8), 5000.0f / 32768.0f, 1e-6f) << "dead zone off";
}

TEST_F(PadsTest, MotorsOnlyInPadMode) {
  pads.connected[0] = true;
  Open();
  // The speeds are stored until ApplyMotors, which looks at the input mode before it sends them.
  combination->SetMotorSpeed(0, 0.5f);
  combination->SetMotorSpeed(1, 1.0f);
  zyn::GetInputMode() = {true, false, false};
  combination->ApplyMotors();
  EXPECT_EQ(pads.motors[0][0], 0);
  EXPECT_EQ(pads.motors[0][1], 0);
  zyn::GetInputMode() = {false, true, false};
  combination->ApplyMotors();
  // Speeds are scaled by 65535 and cut, not rounded: 0.5 gives 32767.5 and so 32767.
  EXPECT_EQ(pads.motors[0][0], 32767);
  EXPECT_EQ(pads.motors[0][1], 65535);
  combination->ScanPads(false);  // destroying the pad stops it
  EXPECT_EQ(pads.motors[0][0], 0);
}

TEST_F(PadsTest, PreferredPadThatIsGoneLeavesNoActivePadUnlessChosen) {
  pads.connected[0] = true;
  Open();
  uint8_t gone[zyn::kPadIdentifierSize];
  // Slot 3 has no pad, so this identifier cannot match what the scan finds.
  zyn::MakeStandardPadIdentifier(3, gone);
  combination->SetPreferredPad(gone);
  combination->ScanPads(false);
  EXPECT_EQ(combination->GetActivePad(), nullptr);
  EXPECT_EQ(combination->GetPreferredPad(), nullptr) << "dropped without an active pad";
  combination->SetPreferredPad(gone);
  // With true, the scan may fall back on another pad when the preferred one is missing, here the
  // one in slot 0.
  combination->ScanPads(true);
  ASSERT_NE(combination->GetActivePad(), nullptr);
  EXPECT_EQ(static_cast<zyn::PCXInputDevice*>(combination->GetActivePad())->GetPadIndex(), 0u);
  combination->SetChooseAutomatically(false);
  combination->ScanPads(false);
  EXPECT_EQ(combination->GetActivePad(), nullptr);
  // The pad is still found and listed; it is just not made active.
  EXPECT_EQ(combination->GetFoundPadCount(), 1);
}

TEST_F(PadsTest, HotPlugIsSeenAtMostEvery500Ms) {
  pads.connected[0] = true;
  Open();
  EXPECT_FALSE(zyn::CheckXInputChanges());
  pads.connected[0] = false;
  clock.Advance(100);
  EXPECT_FALSE(zyn::CheckXInputChanges()) << "checked 100 ms ago";
  // 501 ms after the check made on opening. Had the refused call at 100 ms restarted the wait, 401
  // ms would not be enough.
  clock.Advance(401);
  EXPECT_TRUE(zyn::CheckXInputChanges());
  combination->ScanPads(true);
  EXPECT_EQ(combination->GetActivePad(), nullptr);
  // A pad arriving in another slot counts as a change, just as one leaving does.
  pads.connected[2] = true;
  clock.Advance(501);
  EXPECT_TRUE(zyn::CheckXInputChanges());
}

TEST_F(PadsTest, ModeChangeIsSentToThePromptsOnce) {
  static int calls = 0;
  static bool lastMode = false;
  // The statics let the lambda do without a capture but outlive the test, so a repeated run has to
  // start from 0.
  calls = 0;
  zyn::GetInputUiHooks().updatePrompts = [](bool keyboardMouse) {
    ++calls;
    lastMode = keyboardMouse;
  };
  pads.connected[0] = true;
  Open();
  platform::PadState state{};
  state.buttons = platform::kPadStart;
  pads.Set(0, state);
  combination->ReadEvents(events, 512, false);
  // The second read finds the mode already switched, so the prompts must not be told again.
  combination->ReadEvents(events, 512, false);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(lastMode);
  EXPECT_FALSE(zyn::GetInputMode().promptRefresh);
}

}  // namespace
