/*
 * Holds the single store of rigid-body components and ties the frame's joint-watch pass to it.
 * Components are filed under the slot index and unique id of the owner's handle, so creation,
 * lookup and removal all go through that handle.
 */
#include "game/physics/RigidbodyComponentArray.h"

#include "engine/instance/Instance.h"

namespace zyn {

namespace {

// The frame's rigid-body pass tests every component's joint watches.
class RigidbodyUpdater final : public ComponentUpdater {
 public:
  void UpdateComponent(ComponentArrayBase&, uint16_t slot, ComponentPass pass, float, void*) override {
    if (pass == ComponentPass::kUpdate) RigidbodyComponentArray().FindUnchecked(slot)->UpdateJointWatches();
  }
};

RigidbodyUpdater g_updater;

}  // namespace

RigidbodyComponentStore& RigidbodyComponentArray() {
  static RigidbodyComponentStore array;
  // Assigned on each access, so no caller can reach the array without its updater; the pointer is
  // the same every time.
  array.updater = &g_updater;
  return array;
}

void ConstructRigidbodyComponentArray() { RigidbodyComponentArray().Construct("RigidbodyComponentArray"); }

RigidbodyComponent* CreateRigidbodyComponent(Instance& instance, const uint8_t* definition) {
  return RigidbodyComponentArray().Add(instance.handle.slotIndex, instance.handle.uniqueId, &instance, definition);
}

RigidbodyComponent* FindRigidbodyComponent(const Instance* instance) {
  if (instance == nullptr) return nullptr;
  return RigidbodyComponentArray().Find(instance->handle.slotIndex, instance->handle.uniqueId);
}

void RemoveRigidbodyComponent(const Instance& instance) {
  // Remove takes only a slot, so the lookup checks the unique id first; otherwise an old handle
  // could remove the component of a later instance in that slot.
  if (FindRigidbodyComponent(&instance) != nullptr) RigidbodyComponentArray().Remove(instance.handle.slotIndex);
}

}  // namespace zyn
