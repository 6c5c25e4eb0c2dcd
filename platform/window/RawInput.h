#pragma once
// Input records as the window layer forwards them to the game's keyboard and mouse:
// keys by set-1 scan code (make code plus the E0 prefix flag), mouse buttons by
// down/up bits, wheel deltas and movement. The layer beneath (SDL) fills them.

#include <cstdint>

namespace platform {

/// Window messages the input devices look at.
constexpr uint32_t kMessageActivate = 6;     ///< the window was (de)activated
constexpr uint32_t kMessageRawInput = 0xFF;  ///< one raw keyboard or mouse record

/// wParam of a raw-input message: 0 while the window is in the foreground.
constexpr uint64_t kRawInputForeground = 0;

/// Keyboard record flags.
constexpr uint16_t kKeyBreak = 0x1;   ///< key released
constexpr uint16_t kKeyE0 = 0x2;      ///< extended (E0-prefixed) scan code

/// Virtual-key codes of the keys whose handling depends on them.
enum VirtualKey : uint16_t {
  kVirtualTab = 9,
  kVirtualReturn = 13,
  kVirtualShift = 16,
  kVirtualControl = 17,
  kVirtualAlt = 18,
  kVirtualNone = 255,   ///< a key the layer has no code for
};

/// Scan code of the right Shift key (set 1).
constexpr uint16_t kScanRightShift = 0x36;

/// Mouse button flags: down/up pairs of the five buttons, and the wheel.
enum MouseButtonFlag : uint16_t {
  kMouseLeftDown = 0x1, kMouseLeftUp = 0x2,
  kMouseRightDown = 0x4, kMouseRightUp = 0x8,
  kMouseMiddleDown = 0x10, kMouseMiddleUp = 0x20,
  kMouseExtra1Down = 0x40, kMouseExtra1Up = 0x80,
  kMouseExtra2Down = 0x100, kMouseExtra2Up = 0x200,
  kMouseWheel = 0x400,
};

/// Mouse record flags.
constexpr uint16_t kMouseAbsolute = 0x1;

struct RawKeyboardRecord {
  uint16_t scanCode;    ///< set-1 make code, 0..127
  uint16_t flags;       ///< kKeyBreak, kKeyE0
  uint16_t virtualKey;  ///< VirtualKey or another layout-independent code; kVirtualNone
};

struct RawMouseRecord {
  uint16_t flags;        ///< kMouseAbsolute
  uint16_t buttonFlags;  ///< MouseButtonFlag bits
  int16_t wheelDelta;    ///< with kMouseWheel, in units of 120 per notch
  int32_t x;             ///< relative movement, or absolute position with kMouseAbsolute
  int32_t y;
};

struct RawInputRecord {
  enum Kind : uint32_t { kKeyboard = 1, kMouse = 2 } kind;
  RawKeyboardRecord keyboard;
  RawMouseRecord mouse;
};

}  // namespace platform
