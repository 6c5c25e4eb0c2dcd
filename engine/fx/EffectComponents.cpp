/*
 * Keeps modifier blocks in the scale-block list of an instance's effects component, found through
 * FXComponent::Of on each call. The operations on running effects and object slots do nothing and
 * report 0 or false.
 */
#include "engine/fx/EffectComponents.h"

#include "engine/fx/FXComponent.h"

namespace zyn {

namespace {

// An instance's blocks live in its effects component's scale-block list.
class ComponentEffectComponents final : public EffectComponents {
 public:
  uint32_t Collect(Instance&, uint16_t, int32_t, RunningEffect**, uint32_t) override { return 0; }
  bool IsAttachedAt(const RunningEffect&, const Instance&, int32_t) override { return false; }
  void MoveTo(RunningEffect&, Instance&, float, int32_t) override {}
  bool AddModifier(Instance& instance, uint16_t group, const EffectModifierBlock* block) override {
    FXComponent* fx = FXComponent::Of(&instance);
    // One block per group: a second add for a group already held returns false and leaves the
    // first in place.
    if (fx == nullptr || block == nullptr || fx->FindScaleBlock(group) != nullptr) return false;
    return fx->PushScaleBlock(block);
  }
  void RemoveModifier(Instance& instance, const EffectModifierBlock* block) override {
    if (FXComponent* fx = FXComponent::Of(&instance)) fx->RemoveScaleBlock(block);
  }
  bool SetObjectModifier(uint16_t, uint16_t, const EffectModifierBlock*) override { return false; }
  void PushModifier(Instance&, uint16_t, const EffectModifierBlock&) override {}
  void PushObjectModifier(uint16_t, uint16_t) override {}
};

}  // namespace

ServiceSlot<EffectComponents>& EffectComponentsSlot() {
  // Declared before the slot that refers to it, so it is built first and destroyed last.
  static ComponentEffectComponents components;
  static ServiceSlot<EffectComponents> slot(components);
  return slot;
}

}  // namespace zyn
