#pragma once
// The mouse as a device: accumulates movement, wheel and button state from the window's
// raw-input messages and reports them once per frame, movement scaled by the sensitivity
// and optionally spread over a short time so that uneven frame times do not jitter.
//
//   mouse->OnWindowMessage(message, wParam, lParam, record);   // for every message
//   uint32_t n = mouse->ReadEvents(events, 512, false);        // 32 buttons, then x, y, wheel
//
// Buttons: 1 left, 2 right, 4 middle, 5 and 6 the extra buttons, 7 wheel forward, 8 back.

#include <cstdint>

#include "engine/core/time/Stopwatch.h"
#include "game/shell/input/InputDevice.h"
#include "game/shell/input/NextInputReceiver.h"
#include "platform/window/RawInput.h"

namespace zyn {

constexpr int kMouseButtonStates = 32;

enum MouseButtonNumber : int {
  kMouseButtonLeft = 1,
  kMouseButtonRight = 2,
  kMouseButtonMiddle = 4,
  kMouseButtonExtra1 = 5,
  kMouseButtonExtra2 = 6,
  kMouseWheelForward = 7,
  kMouseWheelBack = 8,
};

class PCRawMouse : public InputDevice {
 public:
  struct SmoothingFilter {
    float pendingX, pendingY;
    float outputX, outputY;
    float timeLeft;
    float spreadingTime;
  };

  /// Handles one forwarded window message (activation releases every button).
  void OnWindowMessage(uint32_t message, uint64_t wParam, int64_t lParam, const platform::RawInputRecord* record);
  /// Releases every button.
  void Clear();
  /// Installs (or with null removes) the receiver of the next button.
  void SetNextInputReceiver(IPCNextInputReceiver* receiver) { receiver_ = receiver; }
  /// Axis units per raw count; (option value + 1) x 0.0001 from the profile.
  void SetSensitivity(float sensitivity) { sensitivity_ = sensitivity; }
  float GetSensitivity() const { return sensitivity_; }
  /// Spreads each movement over the spreading time.
  void SetSmoothing(bool on) { smoothing_ = on ? 1 : 0; }
  bool IsButtonDown(int button) const { return button >= 0 && button < kMouseButtonStates && buttons_[button]; }

  const char* GetName() override { return nullptr; }
  bool IsConnected() override { return false; }
  /// 32 button events, then axis 0 x, 1 y and 2 the wheel; clears the accumulators.
  uint32_t ReadEvents(InputEvent* events, uint32_t capacity, bool force) override;
  uint32_t GetTimestamp() override;
  int GetButtonCount() override { return 9; }
  int GetAxisCount() override { return 2; }
  /// The localized name of a mouse button, or null.
  const char* GetButtonName(int button) override;

 private:
  IPCNextInputReceiver* receiver_ = nullptr;
  int32_t accumulatedX_ = 0;
  int32_t lastAbsoluteX_ = 0;
  int32_t accumulatedY_ = 0;
  int32_t lastAbsoluteY_ = 0;
  float sensitivity_ = 0.0005f;
  uint8_t smoothing_ = 1;
  SmoothingFilter filter_ = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.03333f};
  int32_t wheel_ = 0;
  Stopwatch stopwatch_;
  uint8_t buttons_[kMouseButtonStates] = {};
  uint8_t previousButtons_[kMouseButtonStates] = {};
};

}  // namespace zyn
