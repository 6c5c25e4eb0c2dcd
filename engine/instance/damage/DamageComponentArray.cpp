/*
 * Ties damage components to instances through one shared store, addressed by the slot index and
 * unique id of the instance's handle.
 */
#include "engine/instance/damage/DamageComponentArray.h"

#include "engine/instance/Instance.h"

namespace zyn {

DamageComponentStore& DamageComponentArray() {
  static DamageComponentStore array;
  return array;
}

DamageComponent* CreateDamageComponent(Instance& instance, const DamageDefinition* definition) {
  DamageComponent* component = DamageComponentArray().Add(instance.handle.slotIndex, instance.handle.uniqueId);
  if (component != nullptr) component->Start(&instance, definition);
  return component;
}

DamageComponent* FindDamageComponent(const Instance* instance) {
  if (instance == nullptr) return nullptr;
  return DamageComponentArray().Find(instance->handle.slotIndex, instance->handle.uniqueId);
}

void RemoveDamageComponent(const Instance& instance) {
  // Remove takes only the slot index, so the lookup with the unique id comes first and keeps a
  // stale instance from removing another one's component.
  if (FindDamageComponent(&instance) != nullptr) DamageComponentArray().Remove(instance.handle.slotIndex);
}

}  // namespace zyn
