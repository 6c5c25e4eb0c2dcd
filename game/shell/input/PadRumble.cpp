/*
 * Feeds timed motor requests to the pad-shock player of pad 0 and lets that player drive the input
 * device. The request functions end in SetDirectRow, after converting raw values and frames where
 * needed; UpdateRumble then binds the device adapter and advances the player each frame. The
 * adapter and the saved rows live in one static object, so the adapter's address stays valid
 * between updates.
 */
#include "game/shell/input/PadRumble.h"

#include <algorithm>
#include <cstring>

#include "engine/instance/FrameTimeScale.h"
#include "engine/padshock/PadShock.h"
#include "game/shell/input/Input.h"

namespace zyn {
namespace {

constexpr int kMotors = 2;
constexpr float kMotorValueScale = 255.0f;

// The input device as the motors the pad-shock player drives.
class InputDeviceMotors final : public PadShockMotors {
 public:
  InputDevice* device = nullptr;  ///< null after input shutdown: no motors
  int GetMotorCount() override { return device != nullptr ? device->GetMotorCount() : 0; }
  int GetMotorKind(int motor) override { return device != nullptr ? device->GetMotorType(motor) : kNoMotorType; }
  void SetMotorValue(int motor, float value) override {
    if (device != nullptr) device->SetMotorSpeed(motor, value);
  }
  void SendMotorValues() override {
    if (device != nullptr) device->ApplyMotors();
  }
};

struct RumbleGlobals {
  InputDeviceMotors motors;
  PadShockDirectRow saved[kPadShockDirectRows] = {};
};

RumbleGlobals& G() {
  static RumbleGlobals globals;
  return globals;
}

PadShockPlayer& PadZeroShocks() { return *PadShock::GetPlayer(0); }

float FramesToSeconds(int frames) { return float(frames) / FrameTimeScale::kFramesPerSecond; }

void DriveMotorsToZero() {
  InputDevice* device = G().motors.device;
  if (device == nullptr) return;
  const int motors = std::min(device->GetMotorCount(), kMotors);
  // The zero speeds are stored first and sent together by the ApplyMotors call after the loop.
  for (int m = 0; m < motors; ++m) device->SetMotorSpeed(m, 0.0f);
  device->ApplyMotors();
}

}  // namespace

// Only the pointer is kept, so the device must outlive its use here or be replaced by null first.
void SetRumbleDevice(InputDevice* device) { G().motors.device = device; }

void RequestRumble(int player, float lowAmplitude, float lowTime, float highAmplitude, float highTime,
                   const void* owner) {
  if (player != 0) return;
  PadZeroShocks().SetDirectRow(lowTime, highTime, lowAmplitude, highAmplitude, owner);
}

void RequestMotorRumble(int player, int low, int lowFrames, bool forceOnOffLow, int high, int highFrames,
                        bool forceOnOffHigh, const void* owner) {
  if (player != 0) return;
  // The player's stored kinds: a step channel for an on/off motor, a linear one for a variable motor.
  auto amplitude = [](int32_t kind, int value, bool forceOnOff) {
    // With value 128, a step or forced motor gets 1.0 and a linear one 128 / 255, about 0.5; a
    // motor of any other kind gets 0.
    if (kind == kPadShockStep || forceOnOff) return value != 0 ? 1.0f : 0.0f;
    if (kind == kPadShockLinear) return float(value) / kMotorValueScale;
    return 0.0f;
  };
  const PadShockPlayer& shocks = PadZeroShocks();
  RequestRumble(player, amplitude(shocks.GetStoredMotorKind(0), low, forceOnOffLow), FramesToSeconds(lowFrames),
                amplitude(shocks.GetStoredMotorKind(1), high, forceOnOffHigh), FramesToSeconds(highFrames), owner);
}

void RequestRumbleSimple(int player, bool on, int frames, int highValue, int highFrames) {
  // The low motor is forced to on/off, so 255 means full amplitude whatever its kind; the high
  // value still follows the stored kind.
  RequestMotorRumble(player, on ? 255 : 0, frames, true, highValue, highFrames, false, nullptr);
}

void RequestLowRumble(int player, bool on, int frames) { RequestRumbleSimple(player, on, frames, 0, 0); }

// The low channel goes into the same row with amplitude 0 and time 0.
void RequestHighRumble(int player, int value, int frames) { RequestRumbleSimple(player, false, 0, value, frames); }

void ResetRumble(int player) {
  if (player != 0) return;
  PadZeroShocks().ClearDirectRows();
  if (Input::IsInitialised()) DriveMotorsToZero();
}

void StopAllPadShocks(bool release) {
  PadZeroShocks().StopAll(release);
  // With release the motors are left alone so that the released effects can still play out, and
  // direct rows stay too.
  if (release) return;
  PadZeroShocks().ClearDirectRows();
  DriveMotorsToZero();
}

void UpdateRumble(float seconds) {
  InputDeviceMotors& motors = G().motors;
  // Without a connected device the player's time stands still, so rows and effects do not advance.
  if (motors.device == nullptr || !motors.device->IsConnected()) return;
  PadZeroShocks().BindDevice(&motors);
  PadZeroShocks().Update(seconds);
}

void SaveRumbleRequests(int player) {
  if (player != 0) return;
  // There is one set of saved rows: a second save replaces the first.
  for (uint32_t i = 0; i < kPadShockDirectRows; ++i) G().saved[i] = PadZeroShocks().GetDirectRow(i);
  PadZeroShocks().ClearDirectRows();
}

void RestoreRumbleRequests(int player) {
  if (player != 0) return;
  // Overwrites every direct row, including requests made since the save. The saved copy remains
  // and can be restored again.
  for (uint32_t i = 0; i < kPadShockDirectRows; ++i) PadZeroShocks().GetDirectRow(i) = G().saved[i];
}

}  // namespace zyn
