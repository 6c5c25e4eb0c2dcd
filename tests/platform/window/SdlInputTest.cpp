/*
 * Follows input from SDL to the raw records the rest of the program reads. The key tables and key
 * names are checked on their own first; then events are pushed into SDL's queue and pumped into a
 * Recorder, which keeps them in order for comparison. SDL's dummy video driver lets this run
 * without a display.
 */
#include "platform/window/SdlInput.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/window/KeyNames.h"
#include "platform/window/PadSource.h"
#include "platform/window/ScanCodes.h"

namespace {

// One call of the sink, kept by value so that it can be examined after the pump has returned.
struct Message {
  uint32_t message;
  uint64_t wParam;
  platform::RawInputRecord record;
};

struct Recorder : platform::RawInputSink {
  void OnWindowMessage(uint32_t message, uint64_t wParam, int64_t, const platform::RawInputRecord* record) override {
    // The record is copied because the pointer is the caller's; a message without one is stored
    // with an empty record.
    messages.push_back({message, wParam, record ? *record : platform::RawInputRecord{}});
  }
  std::vector<Message> messages;
};

TEST(ScanCodes, SdlKeysMapToSetOneWithTheE0Bit) {
  // The index is the set 1 scan code in the low seven bits, plus 0x80 for keys with the E0 prefix.
  // Left Ctrl is 0x1D, so right Ctrl is 0x1D + 0x80 = 0x9D; Return and keypad Enter differ in the
  // same way, 0x1C and 0x9C.
  struct Case {
    SDL_Scancode sdl;
    uint8_t keyIndex;
  } cases[] = {
      {SDL_SCANCODE_W, 0x11},       {SDL_SCANCODE_A, 0x1E},        {SDL_SCANCODE_C, 0x2E},
      {SDL_SCANCODE_1, 0x02},       {SDL_SCANCODE_0, 0x0B},        {SDL_SCANCODE_F1, 0x3B},
      {SDL_SCANCODE_F6, 0x40},      {SDL_SCANCODE_ESCAPE, 0x01},   {SDL_SCANCODE_SPACE, 0x39},
      {SDL_SCANCODE_UP, 0xC8},      {SDL_SCANCODE_DOWN, 0xD0},     {SDL_SCANCODE_LEFT, 0xCB},
      {SDL_SCANCODE_RIGHT, 0xCD},   {SDL_SCANCODE_PAGEUP, 0xC9},   {SDL_SCANCODE_PAGEDOWN, 0xD1},
      {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_RETURN, 0x1C},  {SDL_SCANCODE_LCTRL, 0x1D},
      {SDL_SCANCODE_RCTRL, 0x9D},   {SDL_SCANCODE_LSHIFT, 0x2A},   {SDL_SCANCODE_RSHIFT, 0x36},
      {SDL_SCANCODE_RALT, 0xB8},    {SDL_SCANCODE_UNKNOWN, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::KeyIndexFromSdlScancode(c.sdl), c.keyIndex) << SDL_GetScancodeName(c.sdl);
    // Index 0 means no key, so there is nothing to map back.
    if (c.keyIndex) {
      EXPECT_EQ(platform::SdlScancodeFromKeyIndex(c.keyIndex), c.sdl);
    }
  }
  EXPECT_EQ(platform::VirtualKeyFromKeyIndex(0x2A), platform::kVirtualShift);
  EXPECT_EQ(platform::VirtualKeyFromKeyIndex(0x9C), platform::kVirtualReturn);
  // An index without a virtual key gives kVirtualNone.
  EXPECT_EQ(platform::VirtualKeyFromKeyIndex(0x7F), platform::kVirtualNone);
}

TEST(KeyNames, NamesComeFromTheLayout) {
  char name[64];
  // The argument is laid out like the lParam of a Windows key message: scan code from bit 16,
  // extended flag in bit 24. So 0x48 with bit 24 names the Up arrow.
  ASSERT_TRUE(platform::GetKeyNameText(0x11u << 16, name, sizeof(name)));
  EXPECT_STREQ(name, "W");
  ASSERT_TRUE(platform::GetKeyNameText((0x48u << 16) | (1u << 24), name, sizeof(name)));
  EXPECT_STREQ(name, "Up");
  ASSERT_TRUE(platform::GetKeyNameText((0x45u << 16) | (1u << 24), name, sizeof(name)));
  EXPECT_STREQ(name, "Numlock");
  EXPECT_FALSE(platform::GetKeyNameText(0x7Fu << 16, name, sizeof(name)));
  // One byte has room for the terminator only, so even a known key fails.
  EXPECT_FALSE(platform::GetKeyNameText(0x11u << 16, name, 1));
}

TEST(SdlInput, EventsBecomeRawRecordsHeadless) {
  // Has to be set before InitSdlInput, since SDL picks its video driver when it is initialised.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  EXPECT_TRUE(platform::IsHeadless());
  ASSERT_TRUE(platform::InitSdlInput());
  Recorder recorder;
  // Drains whatever SDL queued while starting; messages[0] below is then the first event pushed
  // here.
  platform::PumpSdlInput(&recorder);
  recorder.messages.clear();

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_RCTRL;
  SDL_PushEvent(&key);
  // SDL_PushEvent copies the event, so the same variable can be changed and pushed again.
  key.type = SDL_KEYUP;
  key.key.keysym.scancode = SDL_SCANCODE_W;
  SDL_PushEvent(&key);
  SDL_Event button{};
  button.type = SDL_MOUSEBUTTONDOWN;
  button.button.button = SDL_BUTTON_RIGHT;
  SDL_PushEvent(&button);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  // Two notches towards the user; at 120 units a notch the record must carry -2 * 120 = -240.
  wheel.wheel.y = -2;
  SDL_PushEvent(&wheel);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.xrel = 7;
  motion.motion.yrel = -3;
  SDL_PushEvent(&motion);
  platform::PumpSdlInput(&recorder);

  // The indices below rely on one message per event, in the order pushed.
  ASSERT_EQ(recorder.messages.size(), 5u);
  const platform::RawKeyboardRecord& ctrl = recorder.messages[0].record.keyboard;
  EXPECT_EQ(recorder.messages[0].message, platform::kMessageRawInput);
  // The E0 prefix travels in the flags here and not in the scan code: 0x1D with kKeyE0, where the
  // key index would be 0x9D.
  EXPECT_EQ(ctrl.scanCode, 0x1D);
  EXPECT_EQ(ctrl.flags, platform::kKeyE0);
  EXPECT_EQ(ctrl.virtualKey, platform::kVirtualControl);
  // W has no E0 prefix, so its release carries the break flag alone.
  EXPECT_EQ(recorder.messages[1].record.keyboard.flags, platform::kKeyBreak);
  EXPECT_EQ(recorder.messages[2].record.mouse.buttonFlags, platform::kMouseRightDown);
  EXPECT_EQ(recorder.messages[3].record.mouse.buttonFlags, platform::kMouseWheel);
  EXPECT_EQ(recorder.messages[3].record.mouse.wheelDelta, -240);
  EXPECT_EQ(recorder.messages[4].record.mouse.x, 7);
  EXPECT_EQ(recorder.messages[4].record.mouse.y, -3);

  platform::PadState state;
  EXPECT_FALSE(platform::GetPadSource()->GetState(0, &state)) << "no controller attached in CI";
  platform::ShutdownSdlInput();
}

}  // namespace
