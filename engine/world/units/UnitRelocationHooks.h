#pragma once
// What the relocation of an arriving unit tells the rest of the game, one call per step in
// the order the relocation runs them: the scene, unit signals, scene streaming, objectives,
// action graphs, IMF jobs, navigation, collision, effects and light groups. The least hooks
// do nothing; each subsystem takes its step over as it lands.
//
//   zyn::UnitRelocationHooksSlot().Install(worldHooks);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

struct StreamUnit;
struct UnitData;
struct IntroRecord;

class UnitRelocationHooks {
 public:
  virtual ~UnitRelocationHooks() = default;

  /// A level unit's data before anything of it moves (the game's pre-relocate hook).
  virtual void PreRelocate(UnitData& data) = 0;
  /// The object id of the player's object; 0 when none.
  virtual uint16_t GetPlayerObjectId() = 0;
  /// Creates the unit's cell group through the scene and prepares its cells and objects.
  virtual void SetUpScene(StreamUnit& unit) = 0;
  /// Hooks up the unit signals with `other` (null when there is none).
  virtual void HookUpUnitSignals(StreamUnit& unit, StreamUnit* other) = 0;
  /// Announces the unit to the scene streaming and its streaming callbacks.
  virtual void AnnounceToSceneStreaming(StreamUnit& unit) = 0;
  /// Registers the unit's mission objectives.
  virtual void RegisterObjectives(StreamUnit& unit) = 0;
  /// Starts the unit's start graph.
  virtual void StartUnitStartGraph(StreamUnit& unit) = 0;
  /// A level unit: the checkpoint graph of the player's start intro (null when none).
  virtual void StartCheckpointGraph(StreamUnit& unit, const IntroRecord* intro) = 0;
  /// Queues the other units' IMF jobs for the arriving unit; for a level unit, runs them all.
  virtual void QueueImfJobsForArrivingUnit(StreamUnit& unit, bool runAll) = 0;
  /// Tells the navigation the unit arrived.
  virtual void OnNavigationUnitArrived(StreamUnit& unit) = 0;
  /// Adds every collision item of every cell to the collision world.
  virtual void AddCollisionItems(StreamUnit& unit) = 0;
  /// Tells the effects system, then (last) the effect emitters, the unit arrived.
  virtual void OnEffectsUnitArrived(StreamUnit& unit) = 0;
  virtual void OnEffectEmittersUnitArrived(StreamUnit& unit) = 0;
  /// Clears the light groups the unit's settings list.
  virtual void ClearLightGroups(StreamUnit& unit) = 0;
  /// Registers the unit's action graph.
  virtual void RegisterActionGraph(StreamUnit& unit) = 0;
};

/// The world's own IMF step of an arriving unit, which every hooks object runs: the other
/// units' IMF jobs for it queued, and for a level unit all of them run.
void QueueWorldImfJobs(StreamUnit& unit, bool runAll);

/// The hooks in force; the least ones until the game installs its own.
ServiceSlot<UnitRelocationHooks>& UnitRelocationHooksSlot();

}  // namespace zyn
