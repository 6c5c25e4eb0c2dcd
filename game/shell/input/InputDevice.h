#pragma once
// The common interface of every input device: keyboard, mouse, pads, the combination
// device that merges them and the remapping device over it.
//
//   zyn::InputEvent events[zyn::kInputEventBatch];
//   uint32_t count = device->ReadEvents(events, zyn::kInputEventBatch, force);
//   for (uint32_t i = 0; i < count; ++i) Apply(events[i]);
//
// Operations a device class does not need answer 0, false, null or do nothing.

#include <cstdint>

#include "game/shell/input/InputEvent.h"

namespace zyn {

/// Events read from a device at a time; a full batch means more may wait.
inline constexpr uint32_t kInputEventBatch = 512;

/// Motor type answered by devices without a usable motor.
constexpr int kNoMotorType = 4;

class InputDevice {
 public:
  virtual ~InputDevice() = default;

  /// Device name (null when it has none).
  virtual const char* GetName() { return nullptr; }
  /// False stops the per-frame update of the player that uses the device.
  virtual bool IsConnected() { return false; }
  /// Writes up to `capacity` events; with `force` the full state even when nothing changed.
  virtual uint32_t ReadEvents(InputEvent* /*events*/, uint32_t /*capacity*/, bool /*force*/) { return 0; }
  /// Millisecond tick count stamped into every event.
  virtual uint32_t GetTimestamp() { return 0; }
  /// Number of button indexes.
  virtual int GetButtonCount() { return 0; }
  /// Number of axis indexes.
  virtual int GetAxisCount() { return 0; }
  /// Switches the radial dead zone and its rescaling for the stick that owns `axis`.
  virtual void SetStickOptions(int /*axis*/, bool /*deadZone*/, bool /*rescale*/) {}
  /// True for the buttons of a game pad.
  virtual bool IsPadButton(int /*button*/) { return false; }
  /// Display name of a button, or null.
  virtual const char* GetButtonName(int /*button*/) { return nullptr; }
  /// Display name of an axis, or null.
  virtual const char* GetAxisName(int /*axis*/) { return nullptr; }
  /// Number of rumble motors (0 without force feedback).
  virtual int GetMotorCount() { return 0; }
  /// 1 on/off motor, 2 variable-speed motor, anything else no usable motor.
  virtual int GetMotorType(int /*motor*/) { return kNoMotorType; }
  /// Stores a motor speed in 0..1 for the next ApplyMotors.
  virtual void SetMotorSpeed(int /*motor*/, float /*speed*/) {}
  /// Sends the stored speeds to the hardware.
  virtual void ApplyMotors() {}
};

}  // namespace zyn
