/*
 * Keeps the joint components in one shared store, looked up by the slot index and unique id of the
 * owning instance's handle. The store's updater passes the update pass on to a component's Update,
 * and queries read their argument from the instance's query data.
 */
#include "game/physics/components/PhysicsJointComponentArray.h"

#include <cstring>

#include "engine/instance/Instance.h"
#include "game/physics/components/PhysicsComponentKeys.h"

namespace zyn {

namespace {

class PhysicsJointUpdater final : public ComponentUpdater {
 public:
  void UpdateComponent(ComponentArrayBase&, uint16_t slot, ComponentPass pass, float, void*) override {
    if (pass == ComponentPass::kUpdate) PhysicsJointComponentArray().FindUnchecked(slot)->Update();
  }
};

PhysicsJointUpdater g_jointUpdater;

}  // namespace

// The static store is built on the first call, and its key stream and updater are set on every
// call before a caller gets it.
PhysicsJointComponentStore& PhysicsJointComponentArray() {
  static PhysicsJointComponentStore array;
  array.DrawKeysFrom(PhysicsComponentKeyStream());
  array.updater = &g_jointUpdater;
  return array;
}

void ConstructPhysicsJointComponentArray() { PhysicsJointComponentArray().Construct("PhysicsJointComponentArray"); }

PhysicsJointComponent* CreatePhysicsJointComponent(Instance& instance, const JointDefTable* table) {
  return PhysicsJointComponentArray().Add(instance.handle.slotIndex, instance.handle.uniqueId, &instance, table);
}

PhysicsJointComponent* FindPhysicsJointComponent(const Instance* instance) {
  if (instance == nullptr) return nullptr;
  return PhysicsJointComponentArray().Find(instance->handle.slotIndex, instance->handle.uniqueId);
}

void RemovePhysicsJointComponent(const Instance& instance) {
  // Remove takes the slot alone, so the lookup checks the unique id first; otherwise a stale
  // handle could remove a newer owner's component.
  if (FindPhysicsJointComponent(&instance) != nullptr) PhysicsJointComponentArray().Remove(instance.handle.slotIndex);
}

uintptr_t PhysicsJointQuery(Instance& instance, uint32_t queryId) {
  const PhysicsJointComponent* component = FindPhysicsJointComponent(&instance);
  if (component == nullptr) return 0;
  // Without query data the argument stays 0, which asks for entry 0 or joint index 0.
  uint32_t argument = 0;
  if (const void* data = Instance::QueryData()) std::memcpy(&argument, data, sizeof(argument));
  return component->Answer(queryId, argument);
}

}  // namespace zyn
