/*
 * Holds the flammable components in one sparse array, addressed by an instance's slot index and
 * unique id, and ties the fire pool's lifetime to it. Creation adds a component and starts it, the
 * frame update walks the used slots, and queries are answered by the component's fire state.
 */
#include "engine/instance/components/FlammableComponentArray.h"

#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/damage/FirePool.h"
#include "engine/instance/Instance.h"

namespace zyn {

FlammableComponentStore& FlammableComponentArray() {
  static FlammableComponentStore array;
  return array;
}

void ConstructFlammableComponentArray() {
  FlammableComponentArray().Construct("FlammableComponentArray");
  FirePool::Create();
}

void TearDownFlammableComponentArray() {
  // Components go before the pool, because destroying a fire state takes its spheres out of the
  // pool.
  FlammableComponentArray().RemoveAll();
  FirePool::Destroy();
}

FlammableComponent* CreateFlammableComponent(Instance& instance, const FlammableData* data) {
  FlammableComponent* component = FlammableComponentArray().Add(instance.handle.slotIndex, instance.handle.uniqueId);
  if (component != nullptr) component->Start(&instance, data);
  return component;
}

FlammableComponent* FindFlammableComponent(const Instance* instance) {
  if (instance == nullptr) return nullptr;
  return FlammableComponentArray().Find(instance->handle.slotIndex, instance->handle.uniqueId);
}

void RemoveFlammableComponent(const Instance& instance) {
  // Remove takes just the slot, so the lookup with the unique id first makes sure that the
  // component there belongs to this instance.
  if (FindFlammableComponent(&instance) != nullptr) FlammableComponentArray().Remove(instance.handle.slotIndex);
}

void EnableFlammability(Instance& instance, const FlammableData* data) {
  if (data != nullptr && FindFlammableComponent(&instance) == nullptr) CreateFlammableComponent(instance, data);
}

void DisableFlammability(const Instance& instance) { RemoveFlammableComponent(instance); }

void UpdateAllFlammableComponents(float frameScale, uint32_t frameFlags) {
  FlammableComponentStore& array = FlammableComponentArray();
  // Turns the frame scale into seconds: at 30 frames per second, scale 1 is 1/30 s and scale 2 is
  // 1/15 s.
  const float step = frameScale / FrameTimeScale::kFramesPerSecond;
  for (uint16_t slot = array.FirstUsedSlot(); slot != kNoLink;) {
    const uint16_t next = array.NextUsedSlot(slot);  // a step may remove the component
    FlammableComponent* component = array.FindUnchecked(slot);
    // A component without a fire state is passed over entirely, so its parts do not burn down
    // either.
    if (component->fireState != nullptr) {
      component->Burn(step);
      component->fireState->Step(frameFlags, component->updateFlag);
    }
    slot = next;
  }
}

uintptr_t FlammableQuery(uint32_t slot, uint32_t id, uint32_t queryId) {
  FlammableComponent* component = FlammableComponentArray().Find(slot, id);
  if (component == nullptr || component->fireState == nullptr) return 0;
  return component->fireState->Query(queryId);
}

}  // namespace zyn
