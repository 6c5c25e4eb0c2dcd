#pragma once
// The one fixed no-argument event of an instance's script object, called where the game tells
// an object's script that something happened to it as a whole (a part object letting its parts
// go). The script types fix which event that is when the native script types register; until
// a binding names it, the least service calls nothing.
//
//   if (zyn::ScriptObject* script = zyn::ScriptObjectOfInstance(&instance))
//     zyn::InstanceScriptSlot().Get().CallFixedEvent(*script);

#include "engine/core/statics/Service.h"

namespace zyn {

class ScriptObject;

class InstanceScript {
 public:
  virtual ~InstanceScript() = default;
  /// Calls the fixed event of the object with no arguments; its result is not used.
  virtual void CallFixedEvent(ScriptObject& object) = 0;
};

class LeastInstanceScript final : public InstanceScript {
 public:
  void CallFixedEvent(ScriptObject&) override {}
};

ServiceSlot<InstanceScript>& InstanceScriptSlot();

}  // namespace zyn
