/*
 * Keeps the accessory components of instances in a fixed-size array and leaves the accessories
 * themselves to a replaceable service. Creating a component claims a slot and asks the service for
 * a handle; the update pass hands that handle back for motion, and the component's destructor
 * hands it back for teardown. The array is given its updater each time it is fetched.
 */
#include "game/physics/cloth/HardAccessoryComponentArray.h"

#include "engine/instance/Instance.h"

namespace zyn {
namespace {

class HardAccessoryUpdater final : public ComponentUpdater {
 public:
  void UpdateComponent(ComponentArrayBase&, uint16_t slot, ComponentPass pass, float step, void*) override {
    if (pass != ComponentPass::kUpdate) return;
    HardAccessoryComponent* component = HardAccessoryComponentArray().FindUnchecked(slot);
    if (component->accessory != nullptr) HardAccessoryServicesSlot().Get().Update(component->accessory, step);
  }
};

HardAccessoryUpdater g_hardAccessoryUpdater;

}  // namespace

ServiceSlot<HardAccessoryServices>& HardAccessoryServicesSlot() {
  // Declared before the slot that refers to it, so it is also destroyed after it.
  static LeastHardAccessoryServices least;
  static ServiceSlot<HardAccessoryServices> slot(least);
  return slot;
}

HardAccessoryComponent::~HardAccessoryComponent() {
  if (accessory != nullptr) HardAccessoryServicesSlot().Get().Destroy(accessory);
}

void HardAccessoryComponent::StepOnce() {
  constexpr float kOneFrame = 1.0f;
  if (accessory != nullptr) HardAccessoryServicesSlot().Get().Update(accessory, kOneFrame);
}

HardAccessoryComponentStore& HardAccessoryComponentArray() {
  static HardAccessoryComponentStore array;
  array.updater = &g_hardAccessoryUpdater;
  return array;
}

void ConstructHardAccessoryComponentArray() {
  HardAccessoryComponentArray().Construct("HardAccessoryComponentArray");
}

HardAccessoryComponent* CreateHardAccessoryComponent(Instance& instance, const void* definition) {
  HardAccessoryComponent* component =
      HardAccessoryComponentArray().Add(instance.handle.slotIndex, instance.handle.uniqueId);
  if (component == nullptr) return nullptr;
  component->accessory = HardAccessoryServicesSlot().Get().SetUp(instance, definition);
  // A failed set-up gives the slot back. The handle is still null, so the destructor asks for no
  // teardown.
  if (component->accessory == nullptr) {
    HardAccessoryComponentArray().Remove(instance.handle.slotIndex);
    return nullptr;
  }
  return component;
}

HardAccessoryComponent* FindHardAccessoryComponent(const Instance* instance) {
  if (instance == nullptr) return nullptr;
  return HardAccessoryComponentArray().Find(instance->handle.slotIndex, instance->handle.uniqueId);
}

void RemoveHardAccessoryComponent(const Instance& instance) {
  // Remove goes by slot index alone, so the lookup first compares the unique id; a stale instance
  // cannot remove the component of another that now uses its slot.
  if (FindHardAccessoryComponent(&instance) != nullptr) HardAccessoryComponentArray().Remove(instance.handle.slotIndex);
}

void UpdateAllHardAccessories(float dt) { RunComponentPass(&HardAccessoryComponentArray(), ComponentPass::kUpdate, dt); }

}  // namespace zyn
