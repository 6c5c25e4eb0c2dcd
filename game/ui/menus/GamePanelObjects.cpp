// The panel instances' objects and instances in the running game: the object table's loads,
// births at the origin and the instance system's removal step.
#include "engine/core/math/Euler.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/MaterialSwap.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/lifecycle/InstanceBirth.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/objects/ObjectTable.h"
#include "game/ui/menus/PanelInstanceList.h"

namespace zyn {
namespace {

// Panel instances belong to no unit.
constexpr uint16_t kNoUnit = 0;
// The swap set of a header object that gives it its hidden look.
constexpr uint32_t kHiddenLookSet = 0;

// Gives null unless the instance has a material swap component whose record holds at least one
// set: with set index 0, a setCount of 0 fails and 1 passes. Swapping and restoring both go
// through this test, so they accept the same instances and the set index used after it is in
// range.
MaterialSwapComponent* HiddenLookOf(Instance& instance) {
  MaterialSwapComponent* swap = MaterialSwapComponentArray().Find(instance.handle.slotIndex, instance.handle.uniqueId);
  if (swap == nullptr || swap->record == nullptr || swap->record->setCount <= kHiddenLookSet) return nullptr;
  return swap;
}

// Keeps no state of its own. A load request carries the list's address and comes back through
// OnObjectLoaded. Spawning and showing work on the instance alone, and removal takes two calls:
// QueueRemoval, then ProcessRemovals.
class EnginePanelObjects final : public PanelObjects {
 public:
  bool RequestLoad(uint32_t objectId, PanelInstanceList& list, uint32_t requestNumber, int32_t priority) override {
    // The list travels as a bare address, so it must stay alive and in place until the load has
    // called back.
    return RequestObjectLoad(objectId, &OnObjectLoaded, reinterpret_cast<uintptr_t>(&list), requestNumber, priority,
                             true);
  }
  bool IsResident(uint32_t objectId) override { return GetLoadedObjectData(objectId) != nullptr; }
  Instance* Spawn(uint32_t objectId, uint32_t spawnValue) override {
    // The record is looked up again at each spawn, so an object that is not resident gives null
    // here instead of a birth without facts.
    const ObjectRecord* record = IsObjectResident(objectId);
    if (record == nullptr) return nullptr;
    return BirthObjectInstanceAt(kNoUnit, Vector3{}, Euler{}, nullptr, &record->facts, spawnValue, true, true, nullptr);
  }
  void SetHidden(Instance& instance, bool hidden) override {
    InstanceDrawable* drawable = InstanceDrawable::Of(&instance);
    if (drawable == nullptr) return;
    if (hidden)
      drawable->Hide();
    else
      drawable->Show();
  }
  bool SwapHiddenMaterial(Instance& instance) override {
    MaterialSwapComponent* swap = HiddenLookOf(instance);
    // False tells the caller that the instance has no hidden look and nothing was changed.
    if (swap == nullptr) return false;
    swap->ApplySet(kHiddenLookSet);
    return true;
  }
  void RestoreMaterial(Instance& instance) override {
    if (MaterialSwapComponent* swap = HiddenLookOf(instance)) swap->ResetSet(kHiddenLookSet);
  }
  void QueueRemoval(Instance& instance) override { QueueInstanceRemoval(instance); }
  void ProcessRemovals() override { ProcessPendingInstanceRemovals(RemovalKind::kGone, false, false); }
  void Release(uint32_t objectId) override { ReleaseObject(objectId); }

 private:
  static void OnObjectLoaded(void*, uintptr_t list, uintptr_t requestNumber, ResolveObject*) {
    // The number began as 32 bits, so narrowing it back loses nothing. The loaded object is not
    // passed on: the list learns only which request ended.
    reinterpret_cast<PanelInstanceList*>(list)->CompleteRequest(static_cast<uint32_t>(requestNumber));
  }
};

}  // namespace

PanelObjects& GamePanelObjects() {
  static EnginePanelObjects objects;
  return objects;
}

}  // namespace zyn
