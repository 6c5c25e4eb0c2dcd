/*
 * Provides the GameInstanceParts in force until a subsystem installs its own. The weapon and
 * markup updates run real passes over their component arrays, while the other methods give empty
 * answers or do nothing.
 */
#include "engine/instance/GameInstanceParts.h"

#include "engine/instance/componentcore/ComponentArrayBase.h"

namespace zyn {

namespace {

class LeastGameInstanceParts final : public GameInstanceParts {
 public:
  uint16_t SelectCollisionSet(Instance&, int32_t) override { return 0; }
  // The weapons' own subsystem installs the array's updater; the walk needs nothing more.
  void UpdateWeapons() override { RunComponentPass(FindComponentArray("WeaponComponentArray"), ComponentPass::kUpdate); }
  void UpdateDynamicMarkups() override {
    // The lookup gives null until the array exists, and RunComponentPass ignores null. Searching
    // by label on each call also avoids keeping a pointer that ClearComponentArrays would make
    // stale.
    RunComponentPass(FindComponentArray("DynamicMarkupComponentArray"), ComponentPass::kUpdate);
  }
  const void* AnimationLayerData(Instance&) override { return nullptr; }
  uint16_t SlotAnimation(Instance&, uint32_t) override { return AnimLayerSetup::kNone; }
  void* CreateAnimComponent(Instance&, uint32_t) override { return nullptr; }
  void GiveModel(void*, const ObjectModel*) override {}
  void SetUpLayer(void*, uint32_t, const AnimLayerSetup&) override {}
  void PlayAnim(void*, uint32_t, uint32_t, uint16_t) override {}
  int32_t SetChannelMode(void*, uint32_t, uint32_t, uint32_t) override { return 0; }
  void* CreateAnimComponentForSet(Instance&, int32_t) override { return nullptr; }
  int32_t DefaultAnimationSet(Instance&) override { return 0; }
};

}  // namespace

ServiceSlot<GameInstanceParts>& GameInstancePartsSlot() {
  // Declared before the slot that refers to it: statics are destroyed in reverse order, so the
  // fallback outlives the slot.
  static LeastGameInstanceParts least;
  static ServiceSlot<GameInstanceParts> slot(least);
  return slot;
}

}  // namespace zyn
