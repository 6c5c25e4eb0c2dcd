/*
 * Feeds hand-made raw input records to the keyboard and mouse devices through their window message
 * handler, then checks the key state, the events read and the codes passed to a receiver. Key and
 * Mouse build the records and Send delivers them to the right device class. The input mode and the
 * UI hooks are shared by the whole process, so the tests that set them put them back to empty at
 * their end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/shell/input/InputMode.h"
#include "game/shell/input/InputUiHooks.h"
#include "game/shell/input/PCRawKeyBoard.h"
#include "game/shell/input/PCRawMouse.h"
#include "tests/game/shell/input/InputTestSupport.h"

namespace {

using inputtest::ManualClock;

// A press without the E0 prefix has flags of 0; a release adds the break bit, and the extended
// keys add the E0 bit.
platform::RawInputRecord Key(uint16_t scan, bool e0, uint16_t vk, bool down) {
  platform::RawInputRecord record{};
  record.kind = platform::RawInputRecord::kKeyboard;
  record.keyboard = {scan, uint16_t((down ? 0 : platform::kKeyBreak) | (e0 ? platform::kKeyE0 : 0)), vk};
  return record;
}

// The buttons are a bit set, so one record can carry several presses and releases. Movement is
// relative unless the flags hold kMouseAbsolute.
platform::RawInputRecord Mouse(uint16_t buttons, int16_t wheel, int32_t x, int32_t y, uint16_t flags = 0) {
  platform::RawInputRecord record{};
  record.kind = platform::RawInputRecord::kMouse;
  record.mouse = {flags, buttons, wheel, x, y};
  return record;
}

// The return value tells the device whether the code was taken. The code is stored before the
// answer, so a taken one is counted too.
struct Recorder : zyn::IPCNextInputReceiver {
  bool OnNextInput(int code) override {
    codes.push_back(code);
    return consumes;
  }
  std::vector<int> codes;
  bool consumes = false;  ///< false keeps listening
};

// Whatever is not a keyboard is cast to the mouse class without a check, so only these two device
// types may be passed. A wParam of 0 marks input received in the foreground.
void Send(zyn::InputDevice& device, const platform::RawInputRecord& record, uint64_t wParam = 0) {
  if (auto* keyboard = dynamic_cast<zyn::PCRawKeyBoard*>(&device)) {
    keyboard->OnWindowMessage(platform::kMessageRawInput, wParam, 0, &record);
  } else {
    static_cast<zyn::PCRawMouse&>(device).OnWindowMessage(platform::kMessageRawInput, wParam, 0, &record);
  }
}

constexpr uint16_t kScanTab = 0x0F, kScanEnter = 0x1C, kScanLeftShift = 0x2A, kScanAlt = 0x38, kScanCtrl = 0x1D;

TEST(PCRawKeyBoard, KeysAreNumberedByScanCodeWithTheE0Bit) {
  zyn::PCRawKeyBoard keyboard;
  Send(keyboard, Key(0x48, true, 38, true));       // Up arrow
  Send(keyboard, Key(0x11, false, 'W', true));
  Send(keyboard, Key(0x11, false, 'W', false));
  zyn::InputEvent events[300];
  // A read returns the whole table of 257 keys, changed or not, with each key at its own index.
  // The E0 bit adds 0x80, so the Up arrow's 0x48 lands at 0xC8.
  ASSERT_EQ(keyboard.ReadEvents(events, 300, false), 257u);
  EXPECT_EQ(events[0xC8].index, 0xC8u);
  EXPECT_EQ(events[0xC8].value, 1.0f);
  EXPECT_EQ(events[0x11].value, 0.0f);
  EXPECT_EQ(keyboard.ReadEvents(events, 100, false), 100u) << "limited to the capacity";
}

TEST(PCRawKeyBoard, SidesOfShiftControlAndAltAreToldApart) {
  zyn::PCRawKeyBoard keyboard;
  struct Case {
    uint16_t scan;
    bool e0;
    uint16_t vk;
    // Both sides of a modifier arrive with the same virtual key, so the entry depends on more: the
    // scan code for Shift, the E0 bit for Control and Alt. Keypad Enter gets 256, just past the
    // one-byte virtual keys.
    int entry;
    int keyIndex;
  } cases[] = {
      {kScanLeftShift, false, 16, 160, 0x2A}, {platform::kScanRightShift, false, 16, 161, 0x36},
      {kScanCtrl, false, 17, 162, 0x1D},      {kScanCtrl, true, 17, 163, 0x9D},
      {kScanAlt, false, 18, 164, 0x38},       {kScanAlt, true, 18, 165, 0xB8},
      {kScanEnter, true, 13, 256, 0x9C},      {kScanEnter, false, 13, 13, 0x1C},
  };
  for (const Case& c : cases) {
    Send(keyboard, Key(c.scan, c.e0, c.vk, true));
    EXPECT_TRUE(keyboard.IsVirtualKeyDown(c.entry)) << c.entry;
    EXPECT_TRUE(keyboard.IsKeyDown(c.keyIndex)) << c.keyIndex;
    Send(keyboard, Key(c.scan, c.e0, c.vk, false));
    EXPECT_FALSE(keyboard.IsVirtualKeyDown(c.entry));
    EXPECT_FALSE(keyboard.IsKeyDown(c.keyIndex));
  }
}

TEST(PCRawKeyBoard, SystemChordsChangeNoKeyState) {
  struct Case {
    uint16_t modifierScan, modifierVk;
    uint16_t keyScan, keyVk;
  } cases[] = {
      {kScanLeftShift, 16, kScanTab, 9},
      {kScanAlt, 18, kScanTab, 9},
      {kScanAlt, 18, kScanEnter, 13},
  };
  for (const Case& c : cases) {
    // A new keyboard for each case keeps a modifier held in one chord from affecting the next.
    zyn::PCRawKeyBoard keyboard;
    Send(keyboard, Key(c.modifierScan, false, c.modifierVk, true));
    Send(keyboard, Key(c.keyScan, false, c.keyVk, true));
    EXPECT_FALSE(keyboard.IsKeyDown(c.keyScan)) << c.keyScan << " with " << c.modifierScan;
  }
  zyn::PCRawKeyBoard keyboard;
  Send(keyboard, Key(kScanCtrl, false, 17, true));
  Send(keyboard, Key(kScanTab, false, 9, true));
  EXPECT_TRUE(keyboard.IsKeyDown(kScanTab)) << "Control+Tab reaches the game";
}

TEST(PCRawKeyBoard, DeactivationBackgroundAndReceiver) {
  zyn::PCRawKeyBoard keyboard;
  Recorder recorder;
  keyboard.SetNextInputReceiver(&recorder);
  Send(keyboard, Key(0x39, false, 32, true));
  Send(keyboard, Key(0x39, false, 32, false));
  Send(keyboard, Key(0x7E, false, platform::kVirtualNone, true));  // no virtual key: not reported
  // Key codes start at 128, so key 0x39 is reported as 185. Press and release are both reported as
  // long as the receiver declines them.
  EXPECT_EQ(recorder.codes, std::vector<int>({128 + 0x39, 128 + 0x39}));
  recorder.consumes = true;  // a taken key drops the receiver
  Send(keyboard, Key(0x39, false, 32, true));
  // The press before this was the third code and was taken, so this release finds no receiver and
  // the count stays at 3.
  Send(keyboard, Key(0x39, false, 32, false));
  EXPECT_EQ(recorder.codes.size(), 3u);
  Send(keyboard, Key(0x1E, false, 'A', true), /*wParam=*/1);
  EXPECT_FALSE(keyboard.IsKeyDown(0x1E)) << "background messages are ignored";
  Send(keyboard, Key(0x1E, false, 'A', true));
  // A wParam of 0 means the window lost activation. Held keys are cleared, since their release may
  // go to another window and they would otherwise stay down.
  keyboard.OnWindowMessage(platform::kMessageActivate, 0, 0, nullptr);
  EXPECT_FALSE(keyboard.IsKeyDown(0x1E));
}

TEST(PCRawKeyBoard, ButtonNamesComeFromTheLayoutUpperCased) {
  zyn::PCRawKeyBoard keyboard;
  EXPECT_STREQ(keyboard.GetButtonName(0x11), "W");
  EXPECT_STREQ(keyboard.GetButtonName(0xC8), "UP");
  EXPECT_STREQ(keyboard.GetButtonName(0x45), "NUMLOCK");
  // A key without a name gives null rather than an empty string, so callers have to check.
  EXPECT_EQ(keyboard.GetButtonName(0x7F), nullptr);
}

TEST(RawDevices, FirstUseSwitchesToKeyboardMouseMode) {
  zyn::GetInputMode() = {false, true, false};
  zyn::PCRawKeyBoard keyboard;
  Send(keyboard, Key(0x11, false, 'W', true));
  EXPECT_TRUE(zyn::GetInputMode().keyboardMouse);
  EXPECT_FALSE(zyn::GetInputMode().pad);
  EXPECT_TRUE(zyn::GetInputMode().promptRefresh);

  struct Case {
    int32_t dx, dy;
    // The mode switches when |dx| + |dy| is more than 30: (20, -11) adds up to 31 and switches
    // although neither axis is over the limit, while exactly 30 does not.
    bool switches;
  } moves[] = {{30, 0, false}, {0, -30, false}, {20, -11, true}, {31, 0, true}};
  for (const Case& c : moves) {
    zyn::GetInputMode() = {false, true, false};
    zyn::PCRawMouse mouse;
    Send(mouse, Mouse(0, 0, c.dx, c.dy));
    EXPECT_EQ(zyn::GetInputMode().keyboardMouse, c.switches) << c.dx << "," << c.dy;
  }
  zyn::GetInputMode() = {};
}

TEST(PCRawMouse, WheelIsAButtonForOneReadAndAnAxisWithTheSum) {
  ManualClock clock;
  zyn::PCRawMouse mouse;
  Send(mouse, Mouse(platform::kMouseWheel, 120, 0, 0));
  Send(mouse, Mouse(platform::kMouseWheel, 240, 0, 0));
  zyn::InputEvent events[40];
  // The 35 events are 32 buttons, then the axes at 32 (x), 33 (y) and 34 (wheel).
  ASSERT_EQ(mouse.ReadEvents(events, 40, false), 35u);
  EXPECT_EQ(events[zyn::kMouseWheelForward].value, 1.0f);
  EXPECT_EQ(events[zyn::kMouseWheelBack].value, 0.0f);
  EXPECT_EQ(events[34].kind, zyn::kInputEventAxis);
  EXPECT_EQ(events[34].index, 2u);
  // Movement since the last read adds up, 120 + 240 = 360, while the wheel button is 1 however far
  // the wheel turned.
  EXPECT_EQ(events[34].value, 360.0f);
  // Reading uses up the wheel, so with no new record both the button and the axis fall back to 0.
  mouse.ReadEvents(events, 40, false);
  EXPECT_EQ(events[zyn::kMouseWheelForward].value, 0.0f);
  EXPECT_EQ(events[34].value, 0.0f);
  Send(mouse, Mouse(platform::kMouseWheel, -120, 0, 0));
  mouse.ReadEvents(events, 40, false);
  EXPECT_EQ(events[zyn::kMouseWheelBack].value, 1.0f);
}

TEST(PCRawMouse, ButtonsReceiverAndActivation) {
  ManualClock clock;
  zyn::PCRawMouse mouse;
  Recorder recorder;
  mouse.SetNextInputReceiver(&recorder);
  Send(mouse, Mouse(platform::kMouseRightDown, 0, 0, 0));
  Send(mouse, Mouse(platform::kMouseExtra2Down | platform::kMouseLeftDown, 0, 0, 0));
  Send(mouse, Mouse(0, 0, 40, 0));
  Send(mouse, Mouse(0, 0, 3, 0));
  EXPECT_EQ(recorder.codes, std::vector<int>({98, 102, 96}));
  recorder.consumes = true;  // a taken code drops the receiver
  Send(mouse, Mouse(platform::kMouseRightDown, 0, 0, 0));
  Send(mouse, Mouse(platform::kMouseRightUp, 0, 0, 0));
  EXPECT_EQ(recorder.codes.size(), 4u);
  // Button state is kept apart from the receiver: both presses of the combined record count,
  // whatever was reported or taken.
  EXPECT_TRUE(mouse.IsButtonDown(zyn::kMouseButtonLeft));
  EXPECT_TRUE(mouse.IsButtonDown(zyn::kMouseButtonExtra2));
  mouse.OnWindowMessage(platform::kMessageActivate, 0, 0, nullptr);
  EXPECT_FALSE(mouse.IsButtonDown(zyn::kMouseButtonLeft));
  EXPECT_FALSE(mouse.IsButtonDown(zyn::kMouseButtonRight));
}

TEST(PCRawMouse, MovementScaledBySensitivityAbsoluteOrRelative) {
  ManualClock clock;
  zyn::PCRawMouse mouse;
  // Without smoothing a read returns all the movement gathered so far: (10 + 5) * 0.001 = 0.015.
  mouse.SetSmoothing(false);
  mouse.SetSensitivity(0.001f);
  Send(mouse, Mouse(0, 0, 10, -20));
  Send(mouse, Mouse(0, 0, 5, 0));
  zyn::InputEvent events[40];
  mouse.ReadEvents(events, 40, false);
  EXPECT_FLOAT_EQ(events[32].value, 0.015f);
  EXPECT_FLOAT_EQ(events[33].value, -0.02f);
  // The first absolute record only gives later ones a position to be measured from. The next is
  // then 130 - 100 = 30 across and 90 - 100 = -10 down, or 0.03 and -0.01.
  Send(mouse, Mouse(0, 0, 100, 100, platform::kMouseAbsolute));
  mouse.ReadEvents(events, 40, false);
  Send(mouse, Mouse(0, 0, 130, 90, platform::kMouseAbsolute));
  mouse.ReadEvents(events, 40, false);
  EXPECT_FLOAT_EQ(events[32].value, 0.03f);
  EXPECT_FLOAT_EQ(events[33].value, -0.01f);
}

TEST(PCRawMouse, SmoothingSpreadsAMoveOverItsSpreadingTime) {
  ManualClock clock;
  zyn::PCRawMouse mouse;
  mouse.SetSensitivity(0.001f);
  zyn::InputEvent events[40];
  mouse.ReadEvents(events, 40, false);  // starts the stopwatch
  Send(mouse, Mouse(0, 0, 100, 0));
  // Each read hands out the share of the pending move that its time is of the spreading
  // time (0.03333 s); once the spreading time is used up the rest waits for the next move.
  float pending = 0.1f, timeLeft = 0.03333f;
  for (int i = 0; i < 5; ++i) {
    clock.Advance(10);
    mouse.ReadEvents(events, 40, false);
    // The share is taken from what is still pending, not from the whole move, so the steps shrink:
    // about 0.030, 0.021 and 0.0147. The fourth read has only 0.00333 s left and gives about
    // 0.0034; the fifth has none and gives 0, with about 0.031 still pending.
    const float step = std::min(0.01f, timeLeft);
    timeLeft -= step;
    const float expected = pending * (step / 0.03333f);
    pending -= expected;
    EXPECT_NEAR(events[32].value, expected, 1e-5f) << "read " << i;
  }
  EXPECT_EQ(events[32].value, 0.0f);
  Send(mouse, Mouse(0, 0, 1, 0));
  // 40 ms is longer than the spreading time, so this one read hands out everything: the rest plus
  // 1 * 0.001.
  clock.Advance(40);
  mouse.ReadEvents(events, 40, false);
  EXPECT_NEAR(events[32].value, pending + 0.001f, 1e-5f) << "the rest comes with the next move";
}

TEST(PCRawMouse, NamesAndUiEventsGoThroughTheUiHooks) {
  ManualClock clock;
  // Static, so the hook below can reach it without a capture; it is cleared because it outlives a
  // single run of the test.
  static std::vector<int> sent;
  sent.clear();
  zyn::GetInputUiHooks().localizedText = [](int index) -> const char* { return index == 27 ? "Left Button" : nullptr; };
  zyn::GetInputUiHooks().mouseButton = [](int button, bool down) { sent.push_back(button * 10 + (down ? 1 : 0)); };
  zyn::PCRawMouse mouse;
  EXPECT_STREQ(mouse.GetButtonName(zyn::kMouseButtonLeft), "Left Button");
  EXPECT_EQ(mouse.GetButtonName(3), nullptr);
  Send(mouse, Mouse(platform::kMouseLeftDown | platform::kMouseMiddleDown, 0, 0, 0));
  zyn::InputEvent events[40];
  mouse.ReadEvents(events, 40, false);
  Send(mouse, Mouse(platform::kMouseLeftUp | platform::kMouseRightDown, 0, 0, 0));
  mouse.ReadEvents(events, 40, false);
  // Each entry is button * 10 + down: left press 1, left release 0, right press 11. The middle
  // press sends nothing.
  EXPECT_EQ(sent, std::vector<int>({1, 0, 11}));
  zyn::GetInputUiHooks() = {};
}

}  // namespace
