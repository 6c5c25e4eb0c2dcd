#pragma once
// What the state control asks of the owner's scripts: a state's text (entry 638) handed to a
// method of the owner's script object and, when the owner's attached script object answers
// the symbol check, to a method of that object; and a gameplay notification handed to the
// script of every active streamed unit. The script side installs the real service; the least
// one passes nothing on.
//
//   zyn::GetStateScriptService().PassStateText(*owner, "open_gate");

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class StateScriptService {
 public:
  virtual ~StateScriptService() = default;
  /// Hands a non-empty text to the owner's script object and its attached script object.
  virtual void PassStateText(Instance& owner, const char* text) = 0;
  /// Hands a gameplay notification's name key to the script of every active streamed unit.
  virtual void NotifyActiveUnitScripts(uint32_t notificationKey) = 0;
};

class LeastStateScriptService final : public StateScriptService {
 public:
  void PassStateText(Instance&, const char*) override {}
  void NotifyActiveUnitScripts(uint32_t) override {}
};

ServiceSlot<StateScriptService>& StateScriptServiceSlot();
inline StateScriptService& GetStateScriptService() { return StateScriptServiceSlot().Get(); }

}  // namespace zyn
