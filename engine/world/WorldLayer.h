#pragma once
// The world layer as the game flow drives it: its flags (paused, in a session, level
// started), the plain display frame, the per-frame instance update and the object
// loader's step, the object lists, and the runnable holder. The world is not built yet:
// this least layer loads any unit at once and keeps its flags and names; object loading
// and the object lists are the instance layer's (engine/instance ObjectTable, ObjectList).
//
//   zyn::WorldLayer& world = zyn::GetWorldLayer();
//   world.SetClearColour(0, 0, 0);  world.BeginDisplayFrame();  world.EndDisplayFrame();
//   per frame: world.PumpResourceLoading(); ... world.UpdateWorldInstances();

#include <cstdint>

#include "engine/world/Runnable.h"

namespace zyn {

struct StreamUnit;
struct CameraState;
class StreamingFocusList;

/// Room of a start-point name.
constexpr uint32_t kStartPointNameSize = 256;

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
  virtual void SetClearColour(float /*r*/, float /*g*/, float /*b*/) {}
  /// The begin and end of a display frame.
  virtual void BeginDisplayFrame() {}
  virtual void EndDisplayFrame() {}
  /// The per-frame world update over all instances.
  virtual void UpdateWorldInstances() {}
  /// One step of the object loader; true while something is pending.
  virtual bool PumpResourceLoading();
  /// Loads the runnable the holder names (nothing for an empty name), waiting for it.
  virtual void LoadRunnable(RunnableHolder& holder) { Runnable::Load(holder); }
  /// The unit name the holder's loaded runnable names; empty when none is loaded.
  virtual const char* GetRunnableUnitName(const RunnableHolder& holder) const {
    return Runnable::GetUnitName(holder);
  }
  /// Reads the object list and the unit name list unless the latter is loaded; with clear,
  /// every stream-unit slot is freed first.
  virtual void LoadObjListFile(bool clear);
  /// Requests an object with priority 2 and returns its record once resident (the least
  /// world has every object resident at once; null while it loads).
  virtual void* RequestObjectLoad(uint32_t /*objectId*/) { return &residentObject_; }
  /// Clears an object's resident hold and releases it.
  virtual void ReleaseResidentObject(void* /*record*/) {}
  /// The game flow's start point: a non-empty current name moves to the previous one and
  /// the name (cut to fit) becomes current; an empty name clears it that way.
  void PushStartPointName(const char* name);
  /// The object-list id of a named object, 0 when there is none.
  virtual uint32_t FindObjectIDByName(const char* name) const;

  // Level changes: the world's resets, in the names the level teardown uses.
  virtual void ResetUnitState() {}
  virtual void ResetWorldClock(float /*seconds*/) {}
  virtual void ResetInstances() {}
  virtual void RemoveAllInstances() {}
  virtual void ResetObjects() {}
  virtual void ResetNamedValueComponents() {}
  /// The pre-load steps (also the restore's pre-load reset).
  virtual void RunPreLoadSteps() {}
  /// Tells the world the name of the unit that loads next.
  virtual void SetUnitNameForWorld(const char* /*name*/) {}
  /// The unit reset of the restore path.
  virtual void ResetUnits() {}
  virtual void UnloadMovers() {}
  virtual void ResetTerrain() {}
  virtual void ResetUnitActivation() {}
  virtual void ClearUnitActivationCounter() {}
  virtual void ProcessPendingInstanceRemovals() {}
  virtual void UpdateCinematicLinkedInstances() {}
  /// True when every streaming focus point's unit is loaded.
  virtual bool AreFocusPointsLoaded() { return true; }
  /// Gives the unit loader a time budget; true while it asks for more time.
  virtual bool RunUnitLoaderTimer(uint32_t /*budget*/) { return false; }
  /// Moves the local player's instance into its stream unit.
  virtual void MoveLocalPlayerToStreamUnit() {}

  // Per loaded unit (the unit's start step at a level load, the steps of a restore).
  virtual void StartUnit(StreamUnit& /*unit*/) {}
  virtual void ActivateUnit(StreamUnit& /*unit*/) {}
  virtual void ActivateUnitIntro(StreamUnit& /*unit*/) {}
  virtual void ReactivateUnit(StreamUnit& /*unit*/) {}
  /// Clears the restore-time markup flags of the unit's markups.
  virtual void ClearUnitMarkupFlags(StreamUnit& /*unit*/) {}
  virtual void UnitTerrainStep(StreamUnit& /*unit*/) {}
  /// Gives the unit's saved object records (a per-unit entry of a saved record) back.
  virtual void ApplyUnitObjectRecords(StreamUnit& /*unit*/, const uint8_t* /*entry*/) {}
  /// Resets the unit's activation and unloads it.
  virtual void ResetAndUnloadUnit(StreamUnit& unit);
  // The in-game frame's steps, each called once where the frame's order puts it (with
  // the pending removals and the cinematic-linked update above).
  virtual void InstancePreUpdate() {}
  /// Every instance's post-physics pass over the instance array.
  virtual void PostPhysicsPass() {}
  virtual void CommitInstanceTransforms() {}
  virtual void CommitDrawables() {}
  /// The instances' animation preparation of a streaming-only frame.
  virtual void PrepareInstanceAnimation() {}
  virtual void InstanceEndStep() {}
  /// The instances' network pass (online only).
  virtual void InstanceNetworkPass() {}
  /// Copies the shared frame record's current-frame word to its previous-frame word.
  virtual void CopySharedFrameRecord() {}
  virtual void UnitSignalStep() {}
  virtual void UnitTransformStep() {}
  virtual void UnitVisibilityStep() {}
  /// The unit activation manager's per-frame update and its stream step.
  virtual void UpdateUnitActivation() {}
  virtual void UnitActivationStreamStep() {}
  virtual void UnitLoaderStep() {}
  virtual void TimedUnitStep() {}
  /// The unit loader's streaming focus step.
  virtual void UnitLoaderFocusStep() {}
  /// Gives the unit loader its timer for the frame.
  virtual void SetUnitLoaderTimer(uint32_t /*timer*/) {}
  /// Releases the stream slots whose release was requested, with the render object's
  /// frame slot.
  virtual void ReleaseRequestedStreamSlots(uint32_t /*renderFrameSlot*/) {}
  virtual void PreStreamStep() {}
  virtual void PostStreamStep() {}
  /// Streams around the focus points the game has just rebuilt.
  virtual void StreamAroundFocusPoints(const StreamingFocusList& /*focus*/) {}
  /// The view update with the local player's camera state, before (false) or after
  /// (true) the camera update.
  virtual void UpdateWorldViews(const CameraState& /*state*/, bool /*afterCameras*/) {}

  // Game initialisation's set-up of the world, in the order the game calls it.
  /// Creates the world's pending-list head.
  virtual void CreatePendingListHead() { setUp.pendingListHead = 1; }
  /// Creates the unit activation manager.
  virtual void CreateUnitActivationManager() { setUp.unitActivationManager = 1; }
  /// Reserves the stream slots.
  virtual void ReserveStreamSlots() { setUp.streamSlots = 1; }
  /// Creates the scene, terrain and world-render objects.
  virtual void CreateSceneObjects() { setUp.sceneObjects = 1; }
  /// Registers the streaming callback.
  virtual void RegisterStreamingCallback() { setUp.streamingCallback = 1; }
  /// Sizes the per-unit records from the general bank (`size` bytes; null before it loads).
  virtual void SizePerUnitRecords(const uint8_t* generalBank, uint32_t /*size*/) {
    setUp.perUnitRecords = generalBank != nullptr ? 1 : 0;
  }
  /// The game's lookups: an instance by name for the HUD, and the player's instance.
  virtual void SetInstanceLookups(InstanceByNameLookup byName, PlayerInstanceLookup player) {
    instanceByName = byName;
    playerInstance = player;
  }
  /// The hook told when the level-start marker is reached.
  virtual void SetLevelStartMarkerHook(LevelStartMarkerHook hook) { levelStartMarkerHook = hook; }

  /// What the least world has been asked to set up (1 once done).
  struct SetUpState {
    uint8_t pendingListHead = 0;
    uint8_t unitActivationManager = 0;
    uint8_t streamSlots = 0;
    uint8_t sceneObjects = 0;
    uint8_t streamingCallback = 0;
    uint8_t perUnitRecords = 0;
  } setUp;
  InstanceByNameLookup instanceByName = nullptr;
  PlayerInstanceLookup playerInstance = nullptr;
  LevelStartMarkerHook levelStartMarkerHook = nullptr;

  uint8_t paused = 0;            ///< the world's paused flag
  uint8_t inSession = 0;         ///< the world's session flag
  uint8_t levelStartMarker = 0;  ///< set when a level starts
  char startPointName[kStartPointNameSize] = {};
  char previousStartPointName[kStartPointNameSize] = {};

 private:
  uint8_t residentObject_ = 0;
};

/// The world layer in force (the least one unless another is installed).
WorldLayer& GetWorldLayer();
/// Installs a layer (tests; null restores the least one). The caller keeps it alive.
void SetWorldLayer(WorldLayer* layer);
/// The runnable holder, or null before CreateRunnableHolder.
RunnableHolder* GetRunnableHolder();
/// Creates the runnable holder once.
void CreateRunnableHolder();

}  // namespace zyn
