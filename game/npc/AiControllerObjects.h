#pragma once
// The script object an instance's AI controller component holds, for the layers below the
// NPC code (the script natives); the controllers' array answers.
//
//   zyn::ScriptObject* brain = zyn::GetAiControllerObjects().ControllerObject(*instance);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class ScriptObject;

class AiControllerObjects {
 public:
  virtual ~AiControllerObjects() = default;
  /// The script object of the instance's AI controller component; null when none.
  virtual ScriptObject* ControllerObject(const Instance& instance) = 0;
};

ServiceSlot<AiControllerObjects>& AiControllerObjectsSlot();
inline AiControllerObjects& GetAiControllerObjects() { return AiControllerObjectsSlot().Get(); }

}  // namespace zyn
