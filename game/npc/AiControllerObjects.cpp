/*
 * Finds the controller script object through an instance's AI controller component and publishes
 * that lookup as the service slot's real default.
 */
#include "game/npc/AiControllerObjects.h"

#include "game/npc/controller/AiControllerComponentArray.h"

namespace zyn {

namespace {

class ControllerScriptObjects final : public AiControllerObjects {
 public:
  ScriptObject* ControllerObject(const Instance& instance) override {
    const AiControllerComponent* controller = GetInstanceAiController(&instance);
    return controller != nullptr ? controller->ScriptObject() : nullptr;
  }
};

}  // namespace

ServiceSlot<AiControllerObjects>& AiControllerObjectsSlot() {
  // Declared before the slot that refers to it, so it is built first and destroyed last.
  static ControllerScriptObjects real;
  static ServiceSlot<AiControllerObjects> slot(real, ServiceDefault::kReal);
  return slot;
}

}  // namespace zyn
