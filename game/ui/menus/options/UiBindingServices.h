#pragma once
// What the key-binding screen asks of the input layer above it: the remap device's bound
// codes of an action, adding and removing one, the reset to the defaults, the save into the
// "Controls" settings, the raw devices' names of a code, and handing the raw keyboard and
// mouse the screen's receiver of the next key or button. The game shell installs the real
// answers; the least ones have no bindings, no names and no raw devices.
//
//   uint16_t codes[zyn::UiBindingServices::kSlotsPerAction];
//   int32_t count = zyn::GetUiBindingServices().BoundCodes(action, codes);
//   zyn::GetUiBindingServices().SetNextInputReceiver(this);   // the next key goes to this

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

/// Offered the next key or mouse button pressed (combination-device codes: a key's index +
/// 128, a mouse button's + 96) while it is installed.
class UiNextInputReceiver {
 public:
  virtual ~UiNextInputReceiver() = default;
  /// True when the code was taken (the devices then drop the receiver); false keeps it
  /// waiting for the next input.
  virtual bool ReceiveNextInput(int32_t code) = 0;
};

class UiBindingServices {
 public:
  /// Binding slots of one action in the remap device.
  static constexpr int32_t kSlotsPerAction = 4;

  virtual ~UiBindingServices() = default;
  /// The codes bound to the action in slot order (pad codes included); returns the count.
  virtual int32_t BoundCodes(int32_t action, uint16_t out[kSlotsPerAction]) = 0;
  /// Removes the code from the action (nothing when it is not bound).
  virtual void RemoveBinding(int32_t action, int32_t code) = 0;
  /// Adds the code to the action as a keyboard or mouse binding (nothing when it is bound
  /// already or the action's slots are full).
  virtual void AddBinding(int32_t action, int32_t code) = 0;
  /// Every binding cleared, then the mouse, keyboard and pad defaults.
  virtual void ResetToDefaults() = 0;
  /// Writes every binding into the "Controls" settings (failures are ignored).
  virtual void SaveBindings() = 0;
  /// The raw keyboard's (code 128 and above) or mouse's (96-127) name of a code; null when it
  /// has none.
  virtual const char* CodeName(int32_t code) = 0;
  /// Hands the receiver (null: none) to both the raw keyboard and the raw mouse.
  virtual void SetNextInputReceiver(UiNextInputReceiver* receiver) = 0;
};

class LeastUiBindingServices final : public UiBindingServices {
 public:
  int32_t BoundCodes(int32_t, uint16_t*) override { return 0; }
  void RemoveBinding(int32_t, int32_t) override {}
  void AddBinding(int32_t, int32_t) override {}
  void ResetToDefaults() override {}
  void SaveBindings() override {}
  const char* CodeName(int32_t) override { return nullptr; }
  void SetNextInputReceiver(UiNextInputReceiver*) override {}
};

ServiceSlot<UiBindingServices>& UiBindingServicesSlot();
/// UiBindingServicesSlot().Get().
UiBindingServices& GetUiBindingServices();

}  // namespace zyn
