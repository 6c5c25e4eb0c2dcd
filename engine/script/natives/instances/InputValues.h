#pragma once
// The input script value: it names the object that holds it, which the game's input
// listeners table lists while the value lives (for holders of the input-listening class).
// Its natives read actions of the input devices, only for a holder with the input focus.
//
//   made by registration for the "input" row; the host answers the input questions:
//   zyn::ScopedService<zyn::ScriptInputHost> use(zyn::ScriptInputHostSlot(), fake);

#include <cstdint>
#include <span>

#include "engine/core/statics/Service.h"
#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/TableNativeType.h"

namespace zyn {

class ScriptInputHost {
 public:
  virtual ~ScriptInputHost() = default;
  /// The holder's class listens to input (its values enter the input-listener table).
  virtual bool IsInputListener(const ScriptObject& holder) = 0;
  /// The holder holds the input focus token.
  virtual bool HoldsInputFocus(const ScriptObject& holder) = 0;
  /// The action's button is down on the first input device.
  virtual bool IsButtonDown(uint32_t action) = 0;
  /// The action's button state word on the first input device.
  virtual uint32_t ButtonState(uint32_t action) = 0;
  /// The action's button was pressed on the local player's device; false without a player.
  virtual bool WasButtonPressed(uint32_t action) = 0;
  /// Any button of the groups 10, 11, 0-3, 4 or 6, 5 or 7 and 12-15 reports pressed on the
  /// local player's device.
  virtual bool AnyButtonPressed() = 0;
};

ServiceSlot<ScriptInputHost>& ScriptInputHostSlot();
ScriptInputHost& GetScriptInputHost();

class InputNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  void Construct(uint8_t* value, const void* initialValue) override;
  void Destroy(uint8_t* value) override;
  void Assign(uint8_t* destination, const uint8_t* source) override;
  void Attach(uint8_t* value, ScriptObject* owner, const MethodRecord* method) override;
};

/// Input values listed now.
uint32_t CountInputListeners();

std::span<const BuiltNative> InputNatives();

}  // namespace zyn
