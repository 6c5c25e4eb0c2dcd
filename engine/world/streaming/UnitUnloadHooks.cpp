/*
 * Holds the hooks that an unload calls on its way through the other systems, beginning with a set
 * whose steps are all empty. With that set in force UnitUnload still changes slot states, clears
 * links and deletes the runtime, but its save and section-release steps have no effect.
 */
#include "engine/world/streaming/UnitUnloadHooks.h"

namespace zyn {

namespace {

// Until the subsystems land, the unload's outside steps do nothing.
class LeastUnitUnloadHooks final : public UnitUnloadHooks {
 public:
  void DetachCameraInstances(StreamUnit&) override {}
  void ReleaseSectionRequest(StreamUnit&) override {}
  void UnloadInstances(StreamUnit&, bool) override {}
  void SavePlacementState(StreamUnit&) override {}
  void OnEffectsUnitLeaving(StreamUnit&) override {}
  void OnEffectsUnitLeft(StreamUnit&) override {}
  void ReleaseImfData(StreamUnit&) override {}
  void OnActionGraphsUnitLeft(StreamUnit&) override {}
  void OnNavigationUnitLeft(StreamUnit&) override {}
  void OnSoundUnitLeft(StreamUnit&) override {}
  void OnCameraUnitLeft(StreamUnit&) override {}
  void RemoveCollisionItems(StreamUnit&) override {}
  void DestroyCellGroup(StreamUnit&) override {}
  void RaiseUnitsChanged() override {}
};

}  // namespace

ServiceSlot<UnitUnloadHooks>& UnitUnloadHooksSlot() {
  static LeastUnitUnloadHooks least;
  static ServiceSlot<UnitUnloadHooks> slot(least);
  return slot;
}

}  // namespace zyn
