#pragma once
// The world layer as the game flow drives it: the plain display frame, the per-frame
// instance update and the object loader's step, the object lists, the level changes'
// resets, the in-game frame's steps and game initialisation's set-up; and the runnable
// holder. Its least layer (LeastWorldLayer.h) runs the world's unit steps and notes what it
// was set up with; object loading and the object lists are the instance layer's
// (engine/instance ObjectTable, ObjectList). The world's flags are in
// WorldFlags.h.
//
//   zyn::WorldLayer& world = zyn::GetWorldLayer();
//   world.SetClearColour(0, 0, 0);  world.BeginDisplayFrame();  world.EndDisplayFrame();
//   world.SetClearColour(0, 0, 0);  world.RenderStandaloneFrames();   // between levels
//   per frame: world.PumpResourceLoading(); ... world.UpdateWorldInstances();

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "engine/world/frame/Runnable.h"

namespace zyn {

struct StreamUnit;
struct WorldViewRequest;
class StreamingFocusList;

class Instance;

/// The game's lookup of an instance by name (the HUD's), null when none.
using InstanceByNameLookup = Instance* (*)(const char* name);
/// The game's lookup of the player's instance (player index), null when none.
using PlayerInstanceLookup = Instance* (*)(int32_t player);
/// The game's hook run when a level's start marker is reached.
using LevelStartMarkerHook = void (*)();

class WorldLayer {
 public:
  virtual ~WorldLayer() = default;

  /// The world clear colour.
  virtual void SetClearColour(float r, float g, float b) = 0;
  /// The begin and end of a display frame.
  virtual void BeginDisplayFrame() = 0;
  virtual void EndDisplayFrame() = 0;
  /// Four stand-alone frames with an effects step each (the black frames between levels).
  virtual void RenderStandaloneFrames() = 0;
  /// The per-frame world update over all instances.
  virtual void UpdateWorldInstances() = 0;
  /// One step of the object loader; true while something is pending.
  virtual bool PumpResourceLoading() = 0;
  /// Loads the runnable the holder names (nothing for an empty name), waiting for it.
  virtual void LoadRunnable(RunnableHolder& holder) = 0;
  /// The unit name the holder's loaded runnable names; empty when none is loaded.
  virtual const char* GetRunnableUnitName(const RunnableHolder& holder) const = 0;
  /// Reads the object list and the unit name list unless the latter is loaded; with clear,
  /// every stream-unit slot is freed first.
  virtual void LoadObjListFile(bool clear) = 0;
  /// Requests an object with priority 2 and returns its record once resident (the least
  /// world has every object resident at once; null while it loads).
  virtual void* RequestObjectLoad(uint32_t objectId) = 0;
  /// Clears an object's resident hold and releases it.
  virtual void ReleaseResidentObject(void* record) = 0;
  /// The object-list id of a named object, 0 when there is none.
  virtual uint32_t FindObjectIDByName(const char* name) const = 0;

  // Level changes: the world's resets, in the names the level teardown uses.
  virtual void ResetUnitState() = 0;
  virtual void ResetWorldClock(float seconds) = 0;
  virtual void ResetInstances() = 0;
  virtual void RemoveAllInstances() = 0;
  virtual void ResetObjects() = 0;
  virtual void ResetNamedValueComponents() = 0;
  /// The pre-load steps (also the restore's pre-load reset).
  virtual void RunPreLoadSteps() = 0;
  /// Tells the world the name of the unit that loads next.
  virtual void SetUnitNameForWorld(const char* name) = 0;
  /// The unit reset of the restore path.
  virtual void ResetUnits() = 0;
  virtual void UnloadMovers() = 0;
  virtual void ResetTerrain() = 0;
  virtual void ResetUnitActivation() = 0;
  virtual void ClearUnitActivationCounter() = 0;
  virtual void ProcessPendingInstanceRemovals() = 0;
  virtual void UpdateCinematicLinkedInstances() = 0;
  /// True when every streaming focus point's unit is loaded.
  virtual bool AreFocusPointsLoaded() = 0;
  /// Runs the unit birth pass within a time budget; true while it asks for more time.
  virtual bool RunUnitLoaderTimer(uint32_t budget) = 0;
  /// Moves the local player's instance into its stream unit.
  virtual void MoveLocalPlayerToStreamUnit() = 0;

  // Per loaded unit (the unit's start step at a level load, the steps of a restore).
  virtual void StartUnit(StreamUnit& unit) = 0;
  virtual void ActivateUnit(StreamUnit& unit) = 0;
  virtual void ActivateUnitIntro(StreamUnit& unit) = 0;
  virtual void ReactivateUnit(StreamUnit& unit) = 0;
  /// Clears the restore-time markup flags of the unit's markups.
  virtual void ClearUnitMarkupFlags(StreamUnit& unit) = 0;
  virtual void UnitTerrainStep(StreamUnit& unit) = 0;
  /// Gives the unit's saved object records (a per-unit entry of a saved record) back.
  virtual void ApplyUnitObjectRecords(StreamUnit& unit, const uint8_t* entry) = 0;
  /// Resets the unit's activation and unloads it.
  virtual void ResetAndUnloadUnit(StreamUnit& unit) = 0;
  // The in-game frame's steps, each called once where the frame's order puts it (with
  // the pending removals and the cinematic-linked update above).
  virtual void InstancePreUpdate() = 0;
  /// Every instance's post-physics pass over the instance array.
  virtual void PostPhysicsPass() = 0;
  virtual void CommitInstanceTransforms() = 0;
  virtual void CommitDrawables() = 0;
  /// Every instance's cloth step, in used-list order, unless the world is frozen.
  virtual void InstanceClothStep() = 0;
  /// The instances' animation preparation of a streaming-only frame.
  virtual void PrepareInstanceAnimation() = 0;
  virtual void InstanceEndStep() = 0;
  /// The instances' network pass (online only).
  virtual void InstanceNetworkPass() = 0;
  /// Copies the shared frame record's current-frame word to its previous-frame word.
  virtual void CopySharedFrameRecord() = 0;
  virtual void UnitSignalStep() = 0;
  virtual void UnitTransformStep() = 0;
  virtual void UnitVisibilityStep() = 0;
  /// The unit activation manager's per-frame update and its stream step.
  virtual void UpdateUnitActivation() = 0;
  virtual void UnitActivationStreamStep() = 0;
  virtual void UnitLoaderStep() = 0;
  /// The unit birth pass within the timer SetUnitLoaderTimer last gave (the streaming-only
  /// frame's budgeted step).
  virtual void TimedUnitStep() = 0;
  /// The unit loader's streaming focus step.
  virtual void UnitLoaderFocusStep() = 0;
  /// Gives the unit loader its timer for the frame: the birth pass runs within it.
  virtual void SetUnitLoaderTimer(uint32_t timer) = 0;
  /// Releases the stream slots whose release was requested, with the render object's
  /// frame slot.
  virtual void ReleaseRequestedStreamSlots(uint32_t renderFrameSlot) = 0;
  virtual void PreStreamStep() = 0;
  virtual void PostStreamStep() = 0;
  /// Streams around the focus points the game has just rebuilt.
  virtual void StreamAroundFocusPoints(const StreamingFocusList& focus) = 0;
  /// The view update with the local player's view request, before (false) or after
  /// (true) the camera update.
  virtual void UpdateWorldViews(const WorldViewRequest& request, bool afterCameras) = 0;

  // Game initialisation's set-up of the world, in the order the game calls it.
  /// Creates the world's pending-list head.
  virtual void CreatePendingListHead() = 0;
  /// Creates the unit activation manager.
  virtual void CreateUnitActivationManager() = 0;
  /// Reserves the stream slots.
  virtual void ReserveStreamSlots() = 0;
  /// Creates the scene, terrain and world-render objects.
  virtual void CreateSceneObjects() = 0;
  /// Registers the streaming callback.
  virtual void RegisterStreamingCallback() = 0;
  /// Sizes the per-unit records from the general bank (`size` bytes; null before it loads).
  virtual void SizePerUnitRecords(const uint8_t* generalBank, uint32_t size) = 0;
  /// The game's lookups: an instance by name for the HUD, and the player's instance.
  virtual void SetInstanceLookups(InstanceByNameLookup byName, PlayerInstanceLookup player) = 0;
  /// The hook told when the level-start marker is reached.
  virtual void SetLevelStartMarkerHook(LevelStartMarkerHook hook) = 0;
};

/// The slot of the world layer (the least one until another is installed).
ServiceSlot<WorldLayer>& WorldLayerSlot();
/// The world layer in force; never null.
WorldLayer& GetWorldLayer();
/// The runnable holder, or null before CreateRunnableHolder.
RunnableHolder* GetRunnableHolder();
/// Creates the runnable holder once.
void CreateRunnableHolder();

}  // namespace zyn
