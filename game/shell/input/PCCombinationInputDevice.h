#pragma once
// The one device the game reads: merges the keyboard, the mouse and at most one pad into
// a single numbering, finds the pads and picks the active one.
//
//   OpenDirectInput();                          // pad layer, combination device, first scan
//   PCCombinationInputDevice* all = GetCombinationInputDevice();
//   uint32_t n = all->ReadEvents(events, 512, force);
//   if (CheckXInputChanges()) all->ScanPads(true);   // hot-plug, at most every 500 ms
//   CloseDirectInput();
//
// Numbering: buttons 64.. pad button n as 64 + n; 96..127 mouse button n as 96 + n;
// 128..384 keyboard key index n as 128 + n. Axes 8..15 pad axis n as 8 + n; 16..19 mouse
// axis n as 16 + n (x, y, wheel); 20.. keyboard axes (none). 385 buttons, 20 axes. The pad
// layer is SDL's game controllers: DirectInput-only pads have no counterpart here.

#include <cstdint>

#include "engine/physics/IdCompare.h"
#include "game/shell/input/InputDevice.h"
#include "game/shell/input/PCRawKeyBoard.h"
#include "game/shell/input/PCRawMouse.h"
#include "game/shell/input/PCSubInputDevice.h"

namespace zyn {

constexpr int kPadButtonBase = 64;
constexpr int kMouseButtonBase = 96;
constexpr int kKeyboardButtonBase = 128;
constexpr int kPadAxisBase = 8;
constexpr int kMouseAxisBase = 16;
constexpr int kKeyboardAxisBase = 20;
constexpr int kPadIdentifierSize = int(kIdBytes);
constexpr int kMaxFoundPads = 4;
/// Minimum time between two hot-plug checks.
constexpr uint32_t kPadCheckIntervalMs = 500;

struct FoundPad {
  char name[32];
  uint8_t identifier[kPadIdentifierSize];
};

/// Identifier of standard pad k: {u32 k, "XInput" padded to 8 bytes, u16 0, u16 0}.
void MakeStandardPadIdentifier(uint32_t index, uint8_t out[kPadIdentifierSize]);

class PCCombinationInputDevice : public InputDevice {
 public:
  /// Creates the raw keyboard and mouse (when they do not exist yet).
  PCCombinationInputDevice();
  /// Destroys the active pad, the keyboard and the mouse.
  ~PCCombinationInputDevice() override;
  PCCombinationInputDevice(const PCCombinationInputDevice&) = delete;
  PCCombinationInputDevice& operator=(const PCCombinationInputDevice&) = delete;

  /// Lists the connected pads and makes the preferred (or with `choosePreferred` the first) one active.
  void ScanPads(bool choosePreferred);
  /// True when a pad was connected or pulled since the last check (checks at most every 500 ms).
  bool CheckXInputChanges();

  /// Pads found by the last scan.
  int GetFoundPadCount() const { return foundCount_; }
  const FoundPad& GetFoundPad(int index) const { return found_[index]; }
  /// The active pad, or null.
  PCSubInputDevice* GetActivePad() const { return activePad_; }
  PCRawKeyBoard* GetKeyboard() const { return keyboard_; }
  PCRawMouse* GetMouse() const { return mouse_; }
  /// The pad the scans prefer (null: none); copied.
  void SetPreferredPad(const uint8_t* identifier);
  const uint8_t* GetPreferredPad() const { return hasPreferred_ ? preferred_ : nullptr; }
  void SetChooseAutomatically(bool on) { chooseAutomatically_ = on ? 1 : 0; }
  /// Silenced devices report every value as 0 (their indexes stay).
  void SetMouseButtonsSilenced(bool on) { mouseSilenced_ = on ? 1 : 0; }
  void SetKeyboardKeysSilenced(bool on) { keysSilenced_ = on ? 1 : 0; }

  /// The active pad's name, "Unknown" without one.
  const char* GetName() override;
  bool IsConnected() override { return true; }
  /// Pad, keyboard, then mouse events in the combined numbering; tells the UI of a mode change.
  uint32_t ReadEvents(InputEvent* events, uint32_t capacity, bool force) override;
  uint32_t GetTimestamp() override;
  int GetButtonCount() override { return (keyboard_ ? keyboard_->GetButtonCount() : kKeyIndexCount) + 128; }
  int GetAxisCount() override { return (keyboard_ ? keyboard_->GetAxisCount() : 0) + 20; }
  void SetStickOptions(int axis, bool deadZone, bool rescale) override;
  bool IsPadButton(int button) override;
  const char* GetButtonName(int button) override;
  const char* GetAxisName(int axis) override;
  int GetMotorCount() override { return activePad_ ? activePad_->GetMotorCount() : 0; }
  int GetMotorType(int motor) override { return activePad_ ? activePad_->GetMotorType(motor) : kNoMotorType; }
  void SetMotorSpeed(int motor, float speed) override {
    if (activePad_) activePad_->SetMotorSpeed(motor, speed);
  }
  void ApplyMotors() override {
    if (activePad_) activePad_->ApplyMotors();
  }

 private:
  // The device owning a combined button or axis, with its own number; null outside.
  InputDevice* ButtonOwner(int button, int* local);
  InputDevice* AxisOwner(int axis, int* local);
  uint32_t AddZeroEvents(InputEvent* events, uint32_t room, uint32_t kind, uint32_t first, uint32_t count);

  FoundPad found_[kMaxFoundPads] = {};
  int foundCount_ = 0;
  uint8_t chooseAutomatically_ = 1;
  uint8_t preferred_[kPadIdentifierSize] = {};
  bool hasPreferred_ = false;
  uint8_t mouseSilenced_ = 0;
  uint8_t keysSilenced_ = 0;
  PCSubInputDevice* activePad_ = nullptr;
  PCRawKeyBoard* keyboard_;
  PCRawMouse* mouse_;
  bool padConnected_[kMaxFoundPads] = {};
  uint32_t lastPadCheck_ = 0;
  bool padChecked_ = false;
};

/// The raw keyboard and mouse (created by the combination device; null before).
PCRawKeyBoard* CreateRawKeyboard();
PCRawMouse* CreateRawMouse();
PCRawKeyBoard* GetRawKeyboard();
PCRawMouse* GetRawMouse();
/// Forwards one window message to the raw keyboard and mouse.
void ForwardInputMessage(uint32_t message, uint64_t wParam, int64_t lParam, const platform::RawInputRecord* record);

/// Opens the pad layer, creates the combination device and scans for pads; false without devices.
bool OpenDirectInput();
/// Destroys the combination device and closes the pad layer.
void CloseDirectInput();
/// The combination device, or null.
PCCombinationInputDevice* GetCombinationInputDevice();
/// Hot-plug check of the combination device (false without one).
bool CheckXInputChanges();

}  // namespace zyn
