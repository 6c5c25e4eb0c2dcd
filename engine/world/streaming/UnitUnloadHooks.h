#pragma once
// What the unload of a unit tells the rest of the game, one call per step in the order the
// unload runs them: camera, section request, instances and their saved state, markup,
// effects, IMF data, action graphs, navigation, sound, collision, the scene and the shell. The least hooks do nothing; each subsystem takes its step over as it lands.
//
//   zyn::UnitUnloadHooksSlot().Install(worldHooks);

#include "engine/core/statics/Service.h"

namespace zyn {

struct StreamUnit;

class UnitUnloadHooks {
 public:
  virtual ~UnitUnloadHooks() = default;

  /// The camera detaches and queues the instances attached to the unit's intros.
  virtual void DetachCameraInstances(StreamUnit& unit) = 0;
  /// Releases the section request of the unit's file.
  virtual void ReleaseSectionRequest(StreamUnit& unit) = 0;
  /// Queues the unit's instances for removal (saving their state with `saveState`) and
  /// processes the removals.
  virtual void UnloadInstances(StreamUnit& unit, bool saveState) = 0;
  /// Saves the unit's placement state.
  virtual void SavePlacementState(StreamUnit& unit) = 0;
  /// The effects system hears the unit go, before its parts are released and at the end.
  virtual void OnEffectsUnitLeaving(StreamUnit& unit) = 0;
  virtual void OnEffectsUnitLeft(StreamUnit& unit) = 0;
  /// Releases the unit's IMF data.
  virtual void ReleaseImfData(StreamUnit& unit) = 0;
  /// Action graphs, navigation, sound and camera hear the unit go, in that order.
  virtual void OnActionGraphsUnitLeft(StreamUnit& unit) = 0;
  virtual void OnNavigationUnitLeft(StreamUnit& unit) = 0;
  virtual void OnSoundUnitLeft(StreamUnit& unit) = 0;
  virtual void OnCameraUnitLeft(StreamUnit& unit) = 0;
  /// Removes every collision item of every cell from the collision world.
  virtual void RemoveCollisionItems(StreamUnit& unit) = 0;
  /// Destroys the unit's cell group.
  virtual void DestroyCellGroup(StreamUnit& unit) = 0;
  /// Raises the shell's units-changed flag.
  virtual void RaiseUnitsChanged() = 0;
};

/// The hooks in force; the least ones until the game installs its own.
ServiceSlot<UnitUnloadHooks>& UnitUnloadHooksSlot();

}  // namespace zyn
