/*
 * Gives each trigger instance its own shape data, copied from its object's definition on the first
 * Find and returned unchanged in identity afterwards.
 */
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
  // A slot holds one instance at a time: copies of its earlier instances are gone with them.
  for (auto earlier = copies_.lower_bound({key.first, 0}); earlier != copies_.end() && earlier->first.first == key.first;)
    earlier = copies_.erase(earlier);
  // Map nodes do not move, so this pointer outlasts additions for other slots. It ends when a new
  // instance takes the slot: adding (5, 9) first erases (5, 7).
  return &copies_.emplace(key, TriggerShapeFromDefinition(*definition)).first->second;
}

void InstallObjectTriggerData() {
  static ObjectTriggerData data;
  InstallTriggerShapeDefinitionHooks();
  ScriptTriggerDataSlot().Install(data);
}

}  // namespace zyn
