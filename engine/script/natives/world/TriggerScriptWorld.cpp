#include "engine/script/natives/world/TriggerScriptWorld.h"

#include "engine/core/Ptr32.h"
#include "engine/script/ScriptComponent.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/execution/ScriptWordChecks.h"
#include "engine/script/natives/game/ActionGraphBridge.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/script/natives/world/TriggerBases.h"

namespace zyn {

uint32_t ScriptTriggerWorld::ScriptHandle(Instance& instance) {
  ScriptObject* object = ScriptObjectOfInstance(&instance);
  return object != nullptr ? Ptr32<ScriptObject>(object).Word() : 0;
}

bool ScriptTriggerWorld::HasScriptComponent(Instance& instance) { return GetScriptComponent(instance) != nullptr; }

bool ScriptTriggerWorld::ScriptTypeMatches(Instance& instance, uint32_t groupKey) {
  const ScriptObject* object = ScriptObjectOfInstance(&instance);
  return object != nullptr && object->Type() != nullptr && object->Type()->IsFromSection(groupKey);
}

bool ScriptTriggerWorld::IsHandleLive(uint32_t handle) { return ObjectOf<ScriptObject>(handle) != nullptr; }

void ScriptTriggerWorld::RaisePlaneEvent(TriggerPlane& plane, uint32_t event, Instance& other) {
  const uint32_t word = ScriptHandle(other);
  RaiseTriggerEvent(TriggerPlaneObject(plane), TriggerEventFamily::kPlane, event, 1, &word);
}

void ScriptTriggerWorld::RaiseVolumeEvent(uint32_t volumeHandle, uint32_t event, uint32_t first, uint32_t second) {
  const uint32_t words[2] = {first, second};
  RaiseTriggerEvent(TriggerVolumeObject(volumeHandle), TriggerEventFamily::kVolume, event, 2, words);
}

void ScriptTriggerWorld::SendListenerEvent(void* listener, const char* name, uint32_t uniqueId) {
  // The listeners of trigger groups are the nodes the trigger bases track.
  auto* node = static_cast<ScriptGraphNode*>(listener);
  const int32_t port = node != nullptr ? FindGraphOutput(*node, name) : -1;
  if (port < 0) return;
  AGPortValue value;
  value.kind = AGPortValue::kUnsigned;
  value.words[0] = uniqueId;
  node->FireOutput(port, value);
}

void InstallScriptTriggerWorld() {
  static ScriptTriggerWorld world;
  TriggerWorldSlot().Install(world);
}

}  // namespace zyn
