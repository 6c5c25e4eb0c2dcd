/*
 * Keeps the one store of destructible components and the updater its passes call. The first caller
 * builds the store; later calls return the same object with its key stream and updater set again.
 */
#include "game/physics/components/DestructibleComponentArray.h"

#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/Instance.h"
#include "game/physics/components/PhysicsComponentKeys.h"

namespace zyn {

namespace {

class DestructibleUpdater final : public ComponentUpdater {
 public:
  void UpdateComponent(ComponentArrayBase&, uint16_t slot, ComponentPass pass, float, void*) override {
    // Other passes do nothing. The step comes from the frame time scale, as the pass's own float
    // is ignored, and the slot must be occupied because the result is used without a null check.
    if (pass == ComponentPass::kUpdate) DestructibleComponentArray().FindUnchecked(slot)->Update(GetFrameTimeScale().Get());
  }
};

DestructibleUpdater g_destructibleUpdater;

}  // namespace

DestructibleComponentStore& DestructibleComponentArray() {
  static DestructibleComponentStore array;
  array.DrawKeysFrom(PhysicsComponentKeyStream());
  array.updater = &g_destructibleUpdater;
  return array;
}

void ConstructDestructibleComponentArray() { DestructibleComponentArray().Construct("DestructibleComponentArray"); }

DestructibleComponent* CreateDestructibleComponent(Instance& instance, const DestructibleDef* def) {
  if (def == nullptr) return nullptr;
  return DestructibleComponentArray().Add(instance.handle.slotIndex, instance.handle.uniqueId, &instance, def);
}

DestructibleComponent* FindDestructibleComponent(const Instance* instance) {
  if (instance == nullptr) return nullptr;
  return DestructibleComponentArray().Find(instance->handle.slotIndex, instance->handle.uniqueId);
}

void RemoveDestructibleComponent(const Instance& instance) {
  // Remove takes just the slot, so the lookup by slot and id keeps a stale handle from removing a
  // later instance's component.
  if (FindDestructibleComponent(&instance) != nullptr) DestructibleComponentArray().Remove(instance.handle.slotIndex);
}

}  // namespace zyn
