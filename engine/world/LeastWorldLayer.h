#pragma once
// The world layer until the rest of the world is built: an object the object list names is
// loaded through the resident-object table (waiting for it) and held until released, one the
// list does not name stands in as resident at once, and the set-up game initialisation asks
// for is noted; object loading and the object lists are the instance layer's. Its unit steps
// are the world's own: streaming around the focus points, the unit loader's step (origin
// shifts, per-frame unit flags), the birth pass within the loader's timer, part commands and
// waits, freeing unloaded slots, the level's unit start, and the restore's unit reset, unit
// activation, checkpoint graph, re-activation and saved light states. The restore's other
// per-unit steps still do nothing.

#include "engine/world/imf/ImfStreamingManager.h"
#include "engine/world/triggers/TriggerPass.h"
#include "engine/world/WorldLayer.h"

namespace zyn {

class LeastWorldLayer final : public WorldLayer {
 public:
  /// The birth pass's budget before the frame gives one (microseconds).
  static constexpr uint32_t kDefaultUnitLoaderTimer = 4000;
  /// The game streams IMF models by distance from the focus points.
  static constexpr ImfStreamingManager::Mode kImfStreamingMode = ImfStreamingManager::kRadialStreaming;

  bool PumpResourceLoading() override;
  void LoadRunnable(RunnableHolder& holder) override { Runnable::Load(holder); }
  const char* GetRunnableUnitName(const RunnableHolder& holder) const override {
    return Runnable::GetUnitName(holder);
  }
  void LoadObjListFile(bool clear) override;
  void* RequestObjectLoad(uint32_t objectId) override;
  uint32_t FindObjectIDByName(const char* name) const override;
  void ResetAndUnloadUnit(StreamUnit& unit) override;

  void CreatePendingListHead() override { setUp_.pendingListHead = 1; }
  void CreateUnitActivationManager() override;
  void ReserveStreamSlots() override { setUp_.streamSlots = 1; }
  /// The world units' scene and managers (InitWorldUnits).
  void CreateSceneObjects() override;
  /// Cell streaming's callback.
  void RegisterStreamingCallback() override;
  void SizePerUnitRecords(const uint8_t* generalBank, uint32_t) override {
    setUp_.perUnitRecords = generalBank != nullptr ? 1 : 0;
  }
  void SetInstanceLookups(InstanceByNameLookup byName, PlayerInstanceLookup player) override {
    instanceByName_ = byName;
    playerInstance_ = player;
  }
  void SetLevelStartMarkerHook(LevelStartMarkerHook hook) override { levelStartMarkerHook_ = hook; }

  void SetClearColour(float, float, float) override {}
  /// A display frame begun here is a stand-alone frame (plain and loading frames).
  void BeginDisplayFrame() override;
  /// Ends the stand-alone frame begun, or (the in-game frame's end-of-frame render step) draws
  /// what was deferred to the end of the frame and then the game render object's views.
  void EndDisplayFrame() override;
  void RenderStandaloneFrames() override;
  /// The world's trigger pass.
  void UpdateWorldInstances() override { zyn::UpdateWorldInstances(); }
  void ReleaseResidentObject(void* record) override;
  void ResetUnitState() override {}
  void ResetWorldClock(float) override {}
  void ResetInstances() override {}
  void RemoveAllInstances() override {}
  void ResetObjects() override {}
  void ResetNamedValueComponents() override {}
  void RunPreLoadSteps() override {}
  void SetUnitNameForWorld(const char*) override {}
  void ResetUnits() override;
  void UnloadMovers() override {}
  void ResetTerrain() override {}
  /// Part activation forgets every unit (a level change).
  void ResetUnitActivation() override;
  /// The end of a restore: part activation forgets the save's records of the loaded units.
  void ClearUnitActivationCounter() override;
  void ProcessPendingInstanceRemovals() override {}
  void UpdateCinematicLinkedInstances() override {}
  bool AreFocusPointsLoaded() override;
  bool RunUnitLoaderTimer(uint32_t budget) override;
  void MoveLocalPlayerToStreamUnit() override {}
  void StartUnit(StreamUnit& unit) override;
  /// After a save was read: the unit's start graph, then its part activation restored.
  void ActivateUnit(StreamUnit& unit) override;
  /// After a save was read, for the saved checkpoint's unit: its checkpoint graph.
  void ActivateUnitIntro(StreamUnit& unit) override;
  /// After a save was read, once every unit is activated: the unit's births run again.
  void ReactivateUnit(StreamUnit& unit) override;
  void ClearUnitMarkupFlags(StreamUnit&) override {}
  void UnitTerrainStep(StreamUnit&) override {}
  /// The unit's saved light state (the entry the save keeps under the unit's id).
  void ApplyUnitObjectRecords(StreamUnit& unit, const uint8_t* entry) override;
  void InstancePreUpdate() override;
  void PostPhysicsPass() override {}
  void CommitInstanceTransforms() override;
  void CommitDrawables() override;
  void InstanceClothStep() override;
  void PrepareInstanceAnimation() override {}
  void InstanceEndStep() override {}
  void InstanceNetworkPass() override {}
  void CopySharedFrameRecord() override {}
  void UnitSignalStep() override {}
  void UnitTransformStep() override {}
  void UnitVisibilityStep() override {}
  void UpdateUnitActivation() override;
  void UnitActivationStreamStep() override;
  void UnitLoaderStep() override;
  void TimedUnitStep() override;
  void UnitLoaderFocusStep() override {}
  void SetUnitLoaderTimer(uint32_t timer) override;
  void ReleaseRequestedStreamSlots(uint32_t renderFrameSlot) override;
  void PreStreamStep() override {}
  void PostStreamStep() override;
  void StreamAroundFocusPoints(const StreamingFocusList& focus) override;
  void UpdateWorldViews(const WorldViewRequest&, bool) override {}

 private:
  // What the world has been asked to set up (1 once done).
  struct SetUpState {
    uint8_t pendingListHead = 0;
    uint8_t unitActivationManager = 0;
    uint8_t streamSlots = 0;
    uint8_t sceneObjects = 0;
    uint8_t streamingCallback = 0;
    uint8_t perUnitRecords = 0;
  } setUp_;
  InstanceByNameLookup instanceByName_ = nullptr;
  PlayerInstanceLookup playerInstance_ = nullptr;
  LevelStartMarkerHook levelStartMarkerHook_ = nullptr;
  uint8_t residentObject_ = 0;
  bool standaloneFrameOpen_ = false;
  // The birth pass's budget in microseconds, given by the frame's streaming update.
  uint32_t unitLoaderTimer_ = kDefaultUnitLoaderTimer;
};

}  // namespace zyn
