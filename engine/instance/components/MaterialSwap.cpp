/*
 * Applies and resets sets of material changes on an instance's drawable, passing each change to
 * the installed target service. Both operations first go through one check that turns a set number
 * into a set and its target, and a failed check makes the call do nothing.
 */
#include "engine/instance/components/MaterialSwap.h"

#include "engine/instance/Instance.h"

namespace zyn {

namespace {

class NoMaterialTargets final : public MaterialTargets {
 public:
  bool TargetCount(Instance& /*owner*/, uint32_t& /*count*/) override { return false; }
  void SetMaterial(Instance& /*owner*/, uint32_t /*target*/, uint32_t /*slot*/, uint32_t /*material*/) override {}
  void ResetTarget(Instance& /*owner*/, uint32_t /*target*/) override {}
  void RefreshMaterialFlags(Instance& /*owner*/) override {}
  void ReplaceMaterial(Instance& /*owner*/, uint32_t /*material*/, uint32_t /*replacement*/) override {}
};

}  // namespace

ServiceSlot<MaterialTargets>& MaterialTargetsSlot() {
  static NoMaterialTargets least;
  static ServiceSlot<MaterialTargets> slot(least);
  return slot;
}

MaterialSwapComponent::~MaterialSwapComponent() {
  // Each reset still reaches the owner through the target service, so the instance must outlive
  // this component.
  if (record == nullptr) return;
  for (uint32_t n = 0; n < record->setCount; ++n) ResetSet(n);
}

const MaterialSwapSet* MaterialSwapComponent::UsableSet(uint32_t n, uint32_t& target) const {
  if (owner == nullptr || record == nullptr || n >= record->setCount) return nullptr;
  uint32_t targets = 0;
  if (!MaterialTargetsSlot().Get().TargetCount(*owner, targets)) return nullptr;
  const MaterialSwapSet* set = record->sets.Get() + n;
  // Indices run below the count: with 2 targets, targetIndex 1 passes and 2 is refused. The out
  // parameter is written only on success.
  if (set->targetIndex >= targets) return nullptr;
  target = set->targetIndex;
  return set;
}

void MaterialSwapComponent::ApplySet(uint32_t n) {
  uint32_t target = 0;
  const MaterialSwapSet* set = UsableSet(n, target);
  if (set == nullptr) return;
  MaterialTargets& targets = MaterialTargetsSlot().Get();
  // Nothing is reset first, so slots absent from this set keep what an earlier set put on the same
  // target.
  for (uint32_t i = 0; i < set->pairCount; ++i) {
    targets.SetMaterial(*owner, target, set->pairs.Get()[i].slot, set->pairs.Get()[i].material);
  }
  targets.RefreshMaterialFlags(*owner);
}

void MaterialSwapComponent::ResetSet(uint32_t n) {
  uint32_t target = 0;
  if (UsableSet(n, target) == nullptr) return;
  // The whole target goes back, including slots changed by another set with the same targetIndex.
  MaterialTargetsSlot().Get().ResetTarget(*owner, target);
  MaterialTargetsSlot().Get().RefreshMaterialFlags(*owner);
}

MaterialSwapComponentStore& MaterialSwapComponentArray() {
  static MaterialSwapComponentStore array;
  return array;
}

MaterialSwapComponent* CreateMaterialSwapComponent(Instance& instance, const MaterialSwapRecord* record) {
  return MaterialSwapComponentArray().Add(instance.handle.slotIndex, instance.handle.uniqueId, &instance, record);
}

}  // namespace zyn
