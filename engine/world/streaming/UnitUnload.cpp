/*
 * Takes units out of their slots in two steps. UnloadStreamUnit marks the slot, removes links to
 * it, and then either frees a slot that was still loading or leads a loaded unit through the
 * systems that hold something of it. A loaded unit's data and section request stay until
 * ReleaseUnloadedStreamUnits, so the steps in between can still read the data.
 */
#include "engine/world/streaming/UnitUnload.h"

#include "engine/instance/lifecycle/BirthQueues.h"
#include "engine/instance/events/GameNotifier.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitRuntime.h"
#include "engine/world/markup/MarkupManager.h"
#include "engine/world/units/UnitActivationManager.h"
#include "engine/world/units/UnitScene.h"
#include "engine/world/units/UnitScriptObjects.h"
#include "engine/world/streaming/UnitUnloadHooks.h"

namespace zyn {

namespace {

constexpr uint8_t kStateTopBit = 0x80;

// Loaded units forget the links that name the leaving slot.
void ClearLinksTo(const StreamUnit& leaving) {
  StreamUnit* units = GetStreamUnits();
  for (int i = 0; i < kStreamUnitSlots; ++i) {
    StreamUnit& unit = units[i];
    if (unit.GetState() != StreamUnit::kLoaded || unit.unitData == nullptr) continue;
    UnitHeader& header = *unit.unitData->header;
    for (int32_t link = 0; link < header.linkCount; ++link) {
      UnitLink& record = header.links.Get()[link];
      // Slots are reused, so a pointer left behind would later lead to whichever unit loads there
      // next.
      if (record.neighbour.Get() == &leaving) record.neighbour = nullptr;
    }
  }
}

}  // namespace

void UnloadStreamUnit(StreamUnit& slot, bool saveState) {
  UnitUnloadHooks& hooks = UnitUnloadHooksSlot().Get();
  IGameNotifier& notifier = GetGameNotifier();
  notifier.OnUnitUnloading(slot);
  hooks.DetachCameraInstances(slot);
  // Read before the state is overwritten, because the branch below depends on what the slot was
  // doing.
  const uint8_t wasState = slot.GetState();
  slot.state = static_cast<uint8_t>((slot.state & kStateTopBit) | StreamUnit::kUnloading);
  ReleaseUnitScriptObject(slot);
  // The slot already counts as unloading, so ClearLinksTo skips the leaving unit's own links.
  ClearLinksTo(slot);
  if (wasState == StreamUnit::kLoading) {
    hooks.ReleaseSectionRequest(slot);
    notifier.OnUnitLoadCancelled(slot);
    slot.state = static_cast<uint8_t>((slot.state & kStateTopBit) | StreamUnit::kFree);
    slot.flags = 0;
    return;
  }
  hooks.UnloadInstances(slot, saveState);
  // The waiting births point into the unit's data, which goes with the slot.
  CancelUnitBirths(static_cast<int16_t>(slot.unitId));
  if (saveState) hooks.SavePlacementState(slot);
  notifier.OnUnitUnloaded(slot);
  if (MarkupManager* markups = GetMarkupManager()) markups->ResetPlayerMarkupState(&slot);
  hooks.OnEffectsUnitLeaving(slot);
  GetUnitActivationManager().ReleaseUnit(slot);
  hooks.ReleaseImfData(slot);
  hooks.OnActionGraphsUnitLeft(slot);
  hooks.OnNavigationUnitLeft(slot);
  hooks.OnSoundUnitLeft(slot);
  hooks.OnCameraUnitLeft(slot);
  hooks.RemoveCollisionItems(slot);
  hooks.OnEffectsUnitLeft(slot);
  ReleaseUnitScene(slot);
  hooks.DestroyCellGroup(slot);
  // The runtime goes only after the hooks that receive the slot, so they can still reach it.
  delete slot.runtime;
  slot.runtime = nullptr;
  hooks.RaiseUnitsChanged();
}

void UnloadStreamUnitWithChildren(StreamUnit& slot) {
  UnloadStreamUnit(slot, true);
  if (slot.parent != nullptr) return;
  // The children's parent pointers still hold this slot's address after its unload, so they can be
  // found by it.
  StreamUnit* units = GetStreamUnits();
  for (int i = kStreamUnitSlots - 1; i >= 0; --i) {
    if (units[i].parent == &slot) UnloadStreamUnit(units[i], true);
  }
}

void ReleaseUnloadedStreamUnits() {
  UnitUnloadHooks& hooks = UnitUnloadHooksSlot().Get();
  StreamUnit* units = GetStreamUnits();
  for (int i = 0; i < kStreamUnitSlots; ++i) {
    StreamUnit& unit = units[i];
    if (unit.GetState() != StreamUnit::kUnloading) continue;
    // Slots cancelled while loading gave up their request in UnloadStreamUnit and are already
    // free, so they are not released twice.
    hooks.ReleaseSectionRequest(unit);
    unit.state = static_cast<uint8_t>(unit.state & kStateTopBit);
    unit.unitData = nullptr;
    unit.unitDataSize = 0;
    unit.flags = 0;
  }
}

}  // namespace zyn
