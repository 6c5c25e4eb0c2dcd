/*
 * Turns raw keyboard messages into two state tables, one by virtual key and one by scan-code
 * index. OnWindowMessage updates both and may hand the key to a waiting receiver. ReadEvents
 * reports only the scan-code table, while the virtual-key table serves IsVirtualKeyDown and the
 * filter for system shortcuts.
 */
#include "game/shell/input/PCRawKeyBoard.h"

#include <cstring>

#include "game/shell/input/InputClock.h"
#include "game/shell/input/InputMode.h"
#include "platform/window/KeyNames.h"

namespace zyn {
namespace {

// Entries of the virtual-key array for keys that come in left and right forms.
constexpr int kEntryPadEnter = 256;
constexpr int kEntryLeftShift = 160, kEntryRightShift = 161;
constexpr int kEntryLeftControl = 162, kEntryRightControl = 163;
constexpr int kEntryLeftAlt = 164, kEntryRightAlt = 165;

// Key indexes whose name request carries the extended-key flag.
bool NamedAsExtended(int index) {
  // A test of bit 7 cannot replace this list: 69 lacks the bit but needs the flag, and indexes
  // with the bit that are not listed go without it.
  switch (index) {
    case 69: case 156: case 157: case 179: case 181: case 183: case 184:
    case 199: case 200: case 201: case 203: case 205:
    case 207: case 208: case 209: case 210: case 211:
    case 219: case 220: case 221:
      return true;
    default:
      return false;
  }
}

}  // namespace

void PCRawKeyBoard::Clear() {
  std::memset(virtualKeys_, 0, sizeof(virtualKeys_));
  std::memset(keys_, 0, sizeof(keys_));
}

void PCRawKeyBoard::OnWindowMessage(uint32_t message, uint64_t wParam, int64_t /*lParam*/,
                                    const platform::RawInputRecord* record) {
  // A key released while another window has the focus sends no release here, so activation starts
  // from all keys up.
  if (message == platform::kMessageActivate) {
    Clear();
    return;
  }
  if (message != platform::kMessageRawInput || wParam != platform::kRawInputForeground || record == nullptr ||
      record->kind != platform::RawInputRecord::kKeyboard) {
    return;
  }
  SwitchToKeyboardMouseMode();

  const platform::RawKeyboardRecord& key = record->keyboard;
  const uint8_t down = (key.flags & platform::kKeyBreak) ? 0 : 1;
  const bool e0 = (key.flags & platform::kKeyE0) != 0;
  const uint16_t vk = key.virtualKey;
  int entry = vk < kKeyIndexCount ? vk : -1;
  // Both sides of Shift, Control and Alt arrive under one virtual key. The E0 prefix tells the
  // sides apart except for Shift, where the scan code must decide.
  switch (vk) {
    case platform::kVirtualReturn: entry = e0 ? kEntryPadEnter : platform::kVirtualReturn; break;
    case platform::kVirtualShift: entry = key.scanCode == platform::kScanRightShift ? kEntryRightShift : kEntryLeftShift; break;
    case platform::kVirtualControl: entry = e0 ? kEntryRightControl : kEntryLeftControl; break;
    case platform::kVirtualAlt: entry = e0 ? kEntryRightAlt : kEntryLeftAlt; break;
    default: break;
  }

  // Shift+Tab, Alt+Tab and Alt+Enter belong to the system, not the game.
  const bool shiftDown = virtualKeys_[kEntryLeftShift] || virtualKeys_[kEntryRightShift];
  // Returning here leaves both tables and the receiver untouched, though the input mode has
  // already switched.
  if (shiftDown && vk == platform::kVirtualTab) return;
  if (virtualKeys_[platform::kVirtualAlt] && (vk == platform::kVirtualTab || vk == platform::kVirtualReturn)) return;

  if (entry >= 0) virtualKeys_[entry] = down;
  // The generic entries of Shift, Control and Alt say whether either side is down.
  virtualKeys_[platform::kVirtualShift] = virtualKeys_[kEntryLeftShift] | virtualKeys_[kEntryRightShift];
  virtualKeys_[platform::kVirtualControl] = virtualKeys_[kEntryLeftControl] | virtualKeys_[kEntryRightControl];
  // The Alt+Tab and Alt+Enter test above reads this entry as the preceding messages left it.
  virtualKeys_[platform::kVirtualAlt] = virtualKeys_[kEntryLeftAlt] | virtualKeys_[kEntryRightAlt];

  // Right Control has scan code 29 with E0, giving 29 + 128 = 157; left Control stays 29.
  const int keyIndex = (key.scanCode & 0x7F) | (e0 ? 0x80 : 0);
  keys_[keyIndex] = down;

  // The receiver is cleared after the call, so one installed from inside OnNextInput is lost if
  // that call returns true.
  if (receiver_ != nullptr && vk != platform::kVirtualNone && receiver_->OnNextInput(keyIndex + 128)) receiver_ = nullptr;
}

uint32_t PCRawKeyBoard::ReadEvents(InputEvent* events, uint32_t capacity, bool /*force*/) {
  const uint32_t stamp = GetTimestamp();
  uint32_t count = 0;
  for (int i = 0; i < kKeyIndexCount && count < capacity; ++i) {
    events[count++] = {kInputEventButton, uint32_t(i), stamp, keys_[i] ? 1.0f : 0.0f};
  }
  return count;
}

uint32_t PCRawKeyBoard::GetTimestamp() { return InputTimeMs(); }

const char* PCRawKeyBoard::GetButtonName(int button) {
  if (button < 0 || button >= kKeyIndexCount) return nullptr;
  // Scan code in bits 16 to 23, extended flag in bit 24: index 157 asks for 29 with the flag set.
  const uint32_t request = (uint32_t(button & 0x7F) << 16) | (NamedAsExtended(button) ? 1u << 24 : 0u);
  if (!platform::GetKeyNameText(request, name_, sizeof(name_))) return nullptr;
  // Only ASCII letters change; bytes of accented or non-Latin names stay as they are.
  for (char* c = name_; *c; ++c) {
    if (*c >= 'a' && *c <= 'z') *c = char(*c - 'a' + 'A');
  }
  return name_;
}

}  // namespace zyn
