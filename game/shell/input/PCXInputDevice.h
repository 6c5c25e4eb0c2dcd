#pragma once
// A game pad with the standard layout (four face buttons, shoulders, analog triggers,
// two sticks, d-pad, Start, Back) and two rumble motors, read through the pad source.
//
// Buttons: 0 Y, 1 X, 2 B, 3 A, 4 left trigger, 5 right trigger, 6 left shoulder,
// 7 right shoulder, 8 left thumb, 9 right thumb, 10 Start, 11 Back, 12..15 d-pad up,
// down, left, right. Axes: 0, 1 left stick x, y; 2, 3 right stick x, y (up negative).

#include <cstdint>

#include "game/shell/input/PCSubInputDevice.h"

namespace zyn {

/// Name under which the pad reports itself (its default bindings are listed under it).
constexpr const char* kStandardPadName = "Xbox 360 Controller";

class PCXInputDevice : public PCSubInputDevice {
 public:
  /// The pad at `index` (0..3) of the pad source.
  explicit PCXInputDevice(uint32_t index);
  /// Stops both motors.
  ~PCXInputDevice() override;

  const char* GetName() override { return kStandardPadName; }
  bool IsConnected() override { return true; }
  /// 20 events (16 buttons, 4 axes) when the state changed or with `force`; none on a read error.
  uint32_t ReadEvents(InputEvent* events, uint32_t capacity, bool force) override;
  uint32_t GetTimestamp() override;
  /// Axis 0..3: the dead zone and its rescaling of the stick that owns it.
  void SetStickOptions(int axis, bool deadZone, bool rescale) override;
  bool IsPadButton(int) override { return true; }
  int GetMotorCount() override { return 2; }
  int GetMotorType(int) override { return 2; }
  /// Motor 1 is the high-frequency motor, any other the low-frequency one.
  void SetMotorSpeed(int motor, float speed) override;
  /// Sends both speeds in pad mode, zero otherwise.
  void ApplyMotors() override;

  uint32_t GetPadIndex() const { return padIndex_; }

 private:
  uint32_t lastPacket_ = 0;
  uint32_t padIndex_;
  float lowSpeed_ = 0.0f;
  float highSpeed_ = 0.0f;
  uint8_t deadZone_[2] = {1, 1};
  uint8_t rescale_[2] = {0, 1};
};

}  // namespace zyn
