#pragma once
// Applies the player's key bindings between the combination device and the player's input:
// logical buttons fed by up to four source buttons, logical axes by up to three axis
// sources (axes, button pairs or virtual sticks), and up to two virtual sticks driven by
// four direction keys and a walk key.
//
//   InputRemapDevice remap(combination, &settings);      // defaults + the "Controls" key
//   remap.AddBinding(3, 128 + 0x39, false);              // Space also feeds logical 3
//   remap.SaveBindings(kControlsKeyPath);
//   uint32_t n = remap.ReadEvents(events, 512, force);   // one event per logical button
//
// Bindings live in the settings file: the key holds the keyboard and mouse sources of each
// logical button ("%d" = "130,131"), a subkey named after the pad (escaped) its pad
// sources, "A%d" axis sources and "Inverted".

#include <cstdint>
#include <string>

#include "engine/core/time/Stopwatch.h"
#include "game/shell/input/InputDevice.h"
#include "platform/registry/SettingsFile.h"

namespace zyn {

/// Where the bindings are kept.
constexpr const char* kControlsKeyPath = "SOFTWARE\\Orrelund\\Vallorn\\Controls";
constexpr int kBindingsPerButton = 4;
constexpr int kSourcesPerAxis = 3;
constexpr int kMaxVirtualSticks = 2;
/// Axis source entries: x or y of virtual stick n, and two-button axes.
constexpr uint32_t kStickXSource = 0x8000;
constexpr uint32_t kStickYSource = 0xC000;
constexpr uint32_t kButtonPairSource = 0x80000000u;

/// A two-button axis source: positive button in bits 0..15, negative in bits 16..30.
constexpr uint32_t MakeButtonPairSource(uint32_t positive, uint32_t negative) {
  return kButtonPairSource | (negative & 0x7FFF) << 16 | (positive & 0xFFFF);
}

class InputRemapDevice : public InputDevice {
 public:
  struct SourceRecord {
    float previous, current;
    uint32_t time;
  };
  struct ButtonBinding {
    uint16_t source;
    uint8_t endMarker;
    uint8_t padBinding;
  };
  struct VirtualStick {
    float x, y;
    uint32_t releaseFrames;
    uint16_t right, left, down, up, walk;  ///< logical buttons
    float speed;                          ///< 0.35..1.0
    float turnRate;
    float angle;                          ///< fraction of a turn, 0..1
    uint8_t snapNext;
    float xMemory, yMemory;
    uint8_t walkLock;
  };

  /// Over the combination device; loads the bindings from `settings` (may be null: defaults only).
  InputRemapDevice(InputDevice* inner, platform::SettingsFile* settings);
  ~InputRemapDevice() override;
  InputRemapDevice(const InputRemapDevice&) = delete;
  InputRemapDevice& operator=(const InputRemapDevice&) = delete;

  /// Every list empty, no axis inverted, no virtual sticks.
  void ResetBindings();
  /// Appends a source to a logical button; false when bound already or four are bound.
  bool AddBinding(int button, int source, bool pad);
  /// Removes a source (the rest move up); false when it was not bound.
  bool RemoveBinding(int button, int source);
  /// Appends an axis source entry; false when present already or three are listed.
  bool AddAxisSource(int axis, uint32_t entry);
  /// Removes an axis source entry; false when it was not listed.
  bool RemoveAxisSource(int axis, uint32_t entry);
  void SetInverted(int axis, bool on);
  bool IsInverted(int axis) const;
  /// Adds a virtual stick on two axes driven by five logical buttons; false beyond two.
  bool AddVirtualStick(int axisX, int axisY, int right, int left, int down, int up, int walk);
  /// The default mouse, keyboard and (by the pad's name) pad bindings.
  void ApplyDefaults(bool mouse, bool keyboard, bool pad);
  /// Defaults, then the user's bindings under `keyPath` and the subkey of the current pad.
  void LoadBindings(const char* keyPath);
  /// Writes every binding under `keyPath` and the subkey of the current pad; false on a write failure.
  bool SaveBindings(const char* keyPath);

  /// Values above 2.0 select the direct stick mode.
  void SetStickModeValue(float value) { stickModeValue_ = value; }
  /// Angle easing of the virtual sticks (on at start).
  void SetAngleEasing(bool on) { noAngleEasing_ = on ? 0 : 1; }
  /// With the toggle disabled the walk key only slows while held.
  void SetWalkToggleDisabled(bool disabled) { walkToggleDisabled_ = disabled ? 1 : 0; }
  /// The parachute control's switch, which level graphs turn off and on.
  void SetParachuteDisabled(bool disabled) { parachuteDisabled_ = disabled ? 1 : 0; }
  bool IsParachuteDisabled() const { return parachuteDisabled_ != 0; }

  /// The sources bound to a logical button, in order; returns the count (at most 4).
  int GetBindings(int button, ButtonBinding out[kBindingsPerButton]) const;
  /// The axis source entries of a logical axis; returns the count (at most 3).
  int GetAxisSources(int axis, uint32_t out[kSourcesPerAxis]) const;
  const VirtualStick& GetVirtualStick(int index) const { return sticks_[index]; }
  uint32_t GetVirtualStickCount() const { return stickCount_; }
  InputDevice* GetInner() const { return inner_; }
  /// The settings file the bindings load from and save to.
  void SetSettings(platform::SettingsFile* settings) { settings_ = settings; }

  const char* GetName() override { return inner_->GetName(); }
  bool IsConnected() override { return inner_->IsConnected(); }
  /// One event per logical button every read; axis events when their sources changed.
  uint32_t ReadEvents(InputEvent* events, uint32_t capacity, bool force) override;
  uint32_t GetTimestamp() override { return inner_->GetTimestamp(); }
  int GetButtonCount() override { return int(buttonCount_); }
  int GetAxisCount() override { return int(axisCount_); }
  void SetStickOptions(int axis, bool deadZone, bool rescale) override;
  bool IsPadButton(int button) override;
  const char* GetButtonName(int button) override;
  const char* GetAxisName(int axis) override { return inner_->GetAxisName(axis); }
  int GetMotorCount() override { return inner_->GetMotorCount(); }
  int GetMotorType(int motor) override { return inner_->GetMotorType(motor); }
  void SetMotorSpeed(int motor, float speed) override { inner_->SetMotorSpeed(motor, speed); }
  void ApplyMotors() override { inner_->ApplyMotors(); }

 private:
  ButtonBinding* Bindings(int button) { return &buttonBindings_[size_t(button) * kBindingsPerButton]; }
  const ButtonBinding* Bindings(int button) const { return &buttonBindings_[size_t(button) * kBindingsPerButton]; }
  uint32_t* AxisEntries(int axis) { return &axisBindings_[size_t(axis) * kSourcesPerAxis]; }
  const uint32_t* AxisEntries(int axis) const { return &axisBindings_[size_t(axis) * kSourcesPerAxis]; }
  void RemoveBindingsWhere(int button, bool pad);
  void ApplyPadDefaults();
  void StepStick(VirtualStick& stick, float frames);
  bool IsDown(int button) const;
  std::string PadKeyPath(const char* keyPath);

  VirtualStick sticks_[kMaxVirtualSticks] = {};
  float stickModeValue_ = 1.0f;
  uint32_t stickCount_ = 0;
  uint32_t buttonCount_;
  uint32_t axisCount_;
  SourceRecord* buttonSources_;
  SourceRecord* axisSources_;
  SourceRecord* buttonOutputs_;
  InputDevice* inner_;
  ButtonBinding* buttonBindings_;
  uint32_t* axisBindings_;
  uint8_t* inverted_;
  uint8_t walkToggleDisabled_ = 0;
  uint8_t parachuteDisabled_ = 0;
  uint8_t noAngleEasing_ = 0;
  Stopwatch stickWatch_;
  platform::SettingsFile* settings_;
};

}  // namespace zyn
