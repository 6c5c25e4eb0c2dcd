/*
 * Keeps the health components in one shared store, addressed by the slot index and unique id of
 * the instance's handle. Creation, lookup and removal go through that store, and the two passes at
 * the end walk its used slots.
 */
#include "engine/instance/components/health/HealthComponentArray.h"

#include "engine/instance/Instance.h"

namespace zyn {

HealthComponentStore& HealthComponentArray() {
  static HealthComponentStore array;
  return array;
}

HealthComponent* CreateHealthComponent(Instance& instance, const HealthData* data) {
  HealthComponent* component = HealthComponentArray().Add(instance.handle.slotIndex, instance.handle.uniqueId);
  // When the store yields no component, set-up is skipped and the caller gets null.
  if (component != nullptr) component->Setup(&instance, data);
  return component;
}

HealthComponent* FindHealthComponent(const Instance* instance) {
  if (instance == nullptr) return nullptr;
  return HealthComponentArray().Find(instance->handle.slotIndex, instance->handle.uniqueId);
}

void RemoveHealthComponent(const Instance& instance) {
  // Remove takes only a slot, so the lookup with the unique id comes first; it keeps an outdated
  // handle from removing another instance's component.
  if (FindHealthComponent(&instance) != nullptr) HealthComponentArray().Remove(instance.handle.slotIndex);
}

void ReplayAllPendingDamage() {
  HealthComponentStore& array = HealthComponentArray();
  for (uint16_t slot = array.FirstUsedSlot(); slot != kNoLink; slot = array.NextUsedSlot(slot)) {
    array.FindUnchecked(slot)->ReplayPendingDamage();
  }
}

void UpdateAllHealthComponents() {
  HealthComponentStore& array = HealthComponentArray();
  // The next slot is fetched after Update returns, so the walk follows the store as Update left
  // it.
  for (uint16_t slot = array.FirstUsedSlot(); slot != kNoLink; slot = array.NextUsedSlot(slot)) {
    array.FindUnchecked(slot)->Update();
  }
}

}  // namespace zyn
