/*
 * Runs each bendable prop in the update pass and ties the store's entries to instance handles.
 * Creation adds an entry under the owner's slot index and unique id and only then runs Init on it;
 * the updater later reaches it by slot alone.
 */
#include "game/physics/components/BendieComponentArray.h"

#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/Instance.h"
#include "game/physics/components/PhysicsComponentKeys.h"

namespace zyn {

namespace {

class BendieUpdater final : public ComponentUpdater {
 public:
  void UpdateComponent(ComponentArrayBase&, uint16_t slot, ComponentPass pass, float, void*) override {
    if (pass != ComponentPass::kUpdate) return;
    Vector3 player;
    const bool one = BendiePartsSlot().Get().SinglePlayerPosition(&player);
    // The frame time comes from the global time scale; the pass's own float argument is not used.
    BendieComponentArray().FindUnchecked(slot)->Update(one ? &player : nullptr, GetFrameTimeScale().Get());
  }
};

BendieUpdater g_bendieUpdater;

}  // namespace

BendieComponentStore& BendieComponentArray() {
  static BendieComponentStore array;
  array.DrawKeysFrom(PhysicsComponentKeyStream());
  array.updater = &g_bendieUpdater;
  return array;
}

void ConstructBendieComponentArray() { BendieComponentArray().Construct("BendieComponentArray"); }

BendieComponent* CreateBendieComponent(Instance& instance, const BendieDef* def) {
  if (def == nullptr) return nullptr;
  BendieComponent* component = BendieComponentArray().Add(instance.handle.slotIndex, instance.handle.uniqueId);
  if (component != nullptr) component->Init(&instance, def);
  return component;
}

BendieComponent* FindBendieComponent(const Instance* instance) {
  if (instance == nullptr) return nullptr;
  return BendieComponentArray().Find(instance->handle.slotIndex, instance->handle.uniqueId);
}

void RemoveBendieComponent(const Instance& instance) {
  // Remove takes a slot index alone, so the lookup with the unique id comes first: a stale
  // instance whose slot was reused must not remove the newer owner's component.
  if (FindBendieComponent(&instance) != nullptr) BendieComponentArray().Remove(instance.handle.slotIndex);
}

}  // namespace zyn
