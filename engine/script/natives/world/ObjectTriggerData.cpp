#include "engine/script/natives/world/ObjectTriggerData.h"

#include "engine/instance/Instance.h"
#include "engine/script/natives/world/TriggerShapeDefinition.h"

namespace zyn {

TriggerShapeData* ObjectTriggerData::Find(Instance& instance) {
  const std::pair<uint32_t, uint32_t> key{instance.handle.slotIndex, instance.handle.uniqueId};
  if (auto found = copies_.find(key); found != copies_.end()) return &found->second;
  const TriggerShapeDefinition* definition =
      instance.objectData != nullptr ? FindTriggerShapeDefinition(*instance.objectData) : nullptr;
  if (definition == nullptr) return nullptr;
  return &copies_.emplace(key, TriggerShapeFromDefinition(*definition)).first->second;
}

void InstallObjectTriggerData() {
  static ObjectTriggerData data;
  InstallTriggerShapeDefinitionHooks();
  ScriptTriggerDataSlot().Install(data);
}

}  // namespace zyn
