#pragma once
// The keyboard as a device: keeps the state of every key from the window's raw-input
// messages and reports it once per frame, keys numbered by scan code so bindings do not
// change with the layout.
//
//   keyboard->OnWindowMessage(message, wParam, lParam, record);   // for every message
//   uint32_t n = keyboard->ReadEvents(events, 512, false);        // 257 button events
//
// Key index: set-1 scan code in bits 0..6, the E0 prefix as bit 7.

#include <cstdint>

#include "game/shell/input/InputDevice.h"
#include "game/shell/input/NextInputReceiver.h"
#include "platform/window/RawInput.h"

namespace zyn {

constexpr int kKeyIndexCount = 257;

class PCRawKeyBoard : public InputDevice {
 public:
  /// Handles one forwarded window message (activation clears every key).
  void OnWindowMessage(uint32_t message, uint64_t wParam, int64_t lParam, const platform::RawInputRecord* record);
  /// Releases every key.
  void Clear();
  /// Installs (or with null removes) the receiver of the next key.
  void SetNextInputReceiver(IPCNextInputReceiver* receiver) { receiver_ = receiver; }
  /// True while a key index is down.
  bool IsKeyDown(int keyIndex) const { return keyIndex >= 0 && keyIndex < kKeyIndexCount && keys_[keyIndex]; }
  /// True while a virtual-key entry is down (160/161 Shift, 162/163 Control, 164/165 Alt, 256 pad Enter).
  bool IsVirtualKeyDown(int entry) const {
    return entry >= 0 && entry < kKeyIndexCount && virtualKeys_[entry];
  }

  const char* GetName() override { return nullptr; }
  bool IsConnected() override { return false; }
  /// One event per key index 0..256 with its state.
  uint32_t ReadEvents(InputEvent* events, uint32_t capacity, bool force) override;
  uint32_t GetTimestamp() override;
  int GetButtonCount() override { return kKeyIndexCount; }
  int GetAxisCount() override { return 0; }
  /// The layout's name of the key, upper-cased; kept until the next call.
  const char* GetButtonName(int button) override;

 private:
  IPCNextInputReceiver* receiver_ = nullptr;
  uint8_t virtualKeys_[kKeyIndexCount] = {};
  uint8_t keys_[kKeyIndexCount] = {};
  char name_[512] = {};
};

}  // namespace zyn
