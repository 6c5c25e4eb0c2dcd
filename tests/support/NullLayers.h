/*
 * Gives tests one subclass per engine interface, so that a fake derives from the matching one and
 * overrides just the calls it cares about. Control ends in each body: no method calls another,
 * keeps an argument or changes an object passed by reference. The classes add no state of their
 * own, so the order of calls makes no difference and a getter never reflects an earlier setter. A
 * virtual with default code that is added to an interface must be overridden here too, or the
 * fakes silently inherit that code; a new pure virtual shows itself, because fakes that lack it no
 * longer compile when created.
 */
#pragma once
// Do-nothing versions of the layers with many calls, for test fakes that record or script
// only a few of them: every call does nothing and answers false, 0 or null, except where a
// comment says otherwise. They never run a least default's code.
//
//   class CountingSound : public test::NullSoundLayer {
//    public:
//     void Reset() override { ++resets; }
//     int resets = 0;
//   };

#include "engine/anim/AnimationSystem.h"
#include "engine/fx/EffectsLayer.h"
#include "engine/sound/SoundLayer.h"
#include "engine/world/GameNotifier.h"
#include "engine/world/WorldLayer.h"
#include "game/components/GameplayLayer.h"
#include "game/npc/NpcLayer.h"
#include "game/physics/VN9MultibodyClient.h"
#include "game/player/PlayerInfoList.h"

namespace test {

// The steps are not chained as a real world's might be: UpdateUnitActivation here does not lead to
// ActivateUnit, for instance. A fake that records one call therefore sees only the calls the
// tested code makes directly.
class NullWorldLayer : public zyn::WorldLayer {
 public:
  void SetClearColour(float, float, float) override {}
  void BeginDisplayFrame() override {}
  void EndDisplayFrame() override {}
  void UpdateWorldInstances() override {}
  bool PumpResourceLoading() override { return false; }
  // The holder stays exactly as the caller passed it, so a test that reads it afterwards must fill
  // it in its own override.
  void LoadRunnable(zyn::RunnableHolder&) override {}
  // The exception among the pointer answers: a string literal, not null, so a caller can read it
  // without a check and keep the pointer as long as it likes.
  const char* GetRunnableUnitName(const zyn::RunnableHolder&) const override { return ""; }
  void LoadObjListFile(bool) override {}
  // Null for every id. A fake that hands out real objects should override ReleaseResidentObject as
  // well, since the one here ignores its pointer and would free nothing.
  void* RequestObjectLoad(uint32_t) override { return nullptr; }
  void ReleaseResidentObject(void*) override {}
  // Every name gets the same 0, so two different names can't be told apart by id. The method is
  // const, so a fake that records the names asked for needs a mutable member.
  uint32_t FindObjectIDByName(const char*) const override { return 0; }
  void ResetUnitState() override {}
  void ResetWorldClock(float) override {}
  void ResetInstances() override {}
  void RemoveAllInstances() override {}
  void ResetObjects() override {}
  void ResetNamedValueComponents() override {}
  void RunPreLoadSteps() override {}
  void SetUnitNameForWorld(const char*) override {}
  void ResetUnits() override {}
  void UnloadMovers() override {}
  void ResetTerrain() override {}
  void ResetUnitActivation() override {}
  void ClearUnitActivationCounter() override {}
  void ProcessPendingInstanceRemovals() override {}
  void UpdateCinematicLinkedInstances() override {}
  // Does not depend on SetUnitLoaderTimer, which drops its value: after SetUnitLoaderTimer(5) this
  // still answers false.
  bool RunUnitLoaderTimer(uint32_t) override { return false; }
  void MoveLocalPlayerToStreamUnit() override {}
  void StartUnit(zyn::StreamUnit&) override {}
  void ActivateUnit(zyn::StreamUnit&) override {}
  void ActivateUnitIntro(zyn::StreamUnit&) override {}
  void ReactivateUnit(zyn::StreamUnit&) override {}
  void ClearUnitMarkupFlags(zyn::StreamUnit&) override {}
  void UnitTerrainStep(zyn::StreamUnit&) override {}
  void ApplyUnitObjectRecords(zyn::StreamUnit&, const uint8_t*) override {}
  void ResetAndUnloadUnit(zyn::StreamUnit&) override {}
  void InstancePreUpdate() override {}
  void PostPhysicsPass() override {}
  void CommitInstanceTransforms() override {}
  void CommitDrawables() override {}
  void PrepareInstanceAnimation() override {}
  void InstanceEndStep() override {}
  void InstanceNetworkPass() override {}
  void CopySharedFrameRecord() override {}
  void UnitSignalStep() override {}
  void UnitTransformStep() override {}
  void UnitVisibilityStep() override {}
  void UpdateUnitActivation() override {}
  void UnitActivationStreamStep() override {}
  void UnitLoaderStep() override {}
  void TimedUnitStep() override {}
  void UnitLoaderFocusStep() override {}
  void SetUnitLoaderTimer(uint32_t) override {}
  void ReleaseRequestedStreamSlots(uint32_t) override {}
  void PreStreamStep() override {}
  void PostStreamStep() override {}
  // The list is not looked at, and AreFocusPointsLoaded answers true whether or not this was
  // called. A test of waiting for streaming has to override that answer.
  void StreamAroundFocusPoints(const zyn::StreamingFocusList&) override {}
  void UpdateWorldViews(const zyn::CameraState&, bool) override {}
  void CreatePendingListHead() override {}
  void CreateUnitActivationManager() override {}
  void ReserveStreamSlots() override {}
  void CreateSceneObjects() override {}
  void RegisterStreamingCallback() override {}
  void SizePerUnitRecords(const uint8_t*, uint32_t) override {}
  // Both lookups are dropped and so never called; a test that needs them must store them in its
  // own override. The same goes for the hook below.
  void SetInstanceLookups(zyn::InstanceByNameLookup, zyn::PlayerInstanceLookup) override {}
  void SetLevelStartMarkerHook(zyn::LevelStartMarkerHook) override {}
  /// Every focus point's unit is loaded.
  bool AreFocusPointsLoaded() override { return true; }
};

// Pause and Resume keep no count, and Reset does not go through StopAll, so a fake that checks
// balance or stopping has to count each call itself.
class NullSoundLayer : public zyn::SoundLayer {
 public:
  void Start(uint32_t) override {}
  void ApplyGlobalSettings() override {}
  void SetStreamFolders(const char*, const char*) override {}
  void UpdateSoundStreams(float) override {}
  void UpdateSound(float) override {}
  void Step(float) override {}
  void Pause(uint32_t) override {}
  void Resume(uint32_t) override {}
  void IdleUpdate() override {}
  void StopLevelSounds() override {}
  void StopAll() override {}
  void SetVolume(int, float) override {}
  void Reset() override {}
  void SetSoundVariable(uint32_t, float) override {}
  void UpdateSoundComponents() override {}
  void UpdateListener() override {}
  void OnGlobalBanksLoaded() override {}
};

// Events end here without reaching any listener, and the queries answer false whichever instance
// they are asked about.
class NullGameNotifier : public zyn::IGameNotifier {
 public:
  void OnGameFlowEvent(int32_t) override {}
  bool QueryProfileState() override { return false; }
  void OnTerrainUnitLoaded(zyn::StreamUnit&) override {}
  void OnTerrainUnitUnloaded(zyn::StreamUnit&) override {}
  void OnUnitSectionFlagged(const zyn::ObjectData&) override {}
  uint32_t OnObjectDataTakenDown(const zyn::ObjectData&) override { return 0; }
  void OnTerrainUnitMoved(zyn::StreamUnit&) override {}
  void OnLevelStart() override {}
  void OnPlayerEvent(zyn::Instance&, int32_t) override {}
  bool QueryInstanceObjectFlag(const zyn::Instance&) override { return false; }
  void OnInstanceBirth(zyn::Instance&) override {}
  void OnInstanceRemoved(zyn::Instance&) override {}
  bool IsPlayerHeldInstanceValid(zyn::Instance&, bool) override { return false; }
  void PumpStorageAndTasks() override {}
  void OnAdrenalineInterrupt() override {}
  void OnAdrenalineInterruptEnd() override {}
};

class NullEffectsLayer : public zyn::EffectsLayer {
 public:
  void ClearFadeChannels() override {}
  // The target is not stored: after SetFadeChannelTarget(0, 1.0f, 30), GetFadeTarget(0) and
  // GetFadeChannel(0) still give 0.0f. A fake that scripts fades must override the setter and both
  // getters together.
  void SetFadeChannelTarget(int, float, int32_t) override {}
  float GetFadeChannel(int) const override { return 0.0f; }
  float GetFadeTarget(int) const override { return 0.0f; }
  void ResetEmitters() override {}
  void Reset() override {}
  void ResetFrameCounter() override {}
  void SetFocus(zyn::Instance*) override {}
  void UnitStep(zyn::StreamUnit&) override {}
  void ProcessEmitters() override {}
  void EndOfFrameStep() override {}
};

class NullAnimationSystem : public zyn::AnimationSystem {
 public:
  void Reset() override {}
  void SetUp() override {}
  void InstallEndOfFrameHook() override {}
  void EndOfUpdateStep() override {}
  void FirstLateStep() override {}
  void SecondLateStep() override {}
};

class NullGameplayLayer : public zyn::GameplayLayer {
 public:
  void UpdateWaterVolumes(float) override {}
  void ResetLevelState() override {}
  void ResetInteractComponents() override {}
  void Reset() override {}
  void StartNetworkLoad() override {}
  void PostLoadStep() override {}
  void ClearCounter() override {}
};

class NullNpcLayer : public zyn::NpcLayer {
 public:
  void MarkPhase(const char*, int32_t) override {}
  void LocomotionStep(float) override {}
  void CorpseSenseStep() override {}
  void ResetCounters() override {}
  void Reset() override {}
  // False before and after ClearCorpseSenseTable alike, so code that acts only on a filled table
  // needs a fake that answers true.
  bool IsCorpseSenseTableFilled() const override { return false; }
  void ClearCorpseSenseTable() override {}
};

class NullMultibodyClient : public zyn::VN9MultibodyClient {
 public:
  void Initialise() override {}
  void OnInitialised() override {}
  void PreStep() override {}
  // No time is accumulated, and BodyStep and JointStep are not called from here.
  void Step(float, int) override {}
  void BodyStep(float) override {}
  void JointStep(float) override {}
  void PostStep() override {}
  void Reset() override {}
  void ResetBodies(int) override {}
};

class NullPlayerInfoList : public zyn::PlayerInfoList {
 public:
  void Update() override {}
  void StreamStep() override {}
  void ResetPerPlayerState() override {}
  // PlayerCount stays 1 even after this call, so a test of an empty list must override the count.
  void ResetPlayerList() override {}
  void Reset() override {}
  void Restore() override {}
  void Step() override {}
  void ResetSpawnState() override {}
  void PlaceFromSavedData() override {}
  void KeepStateAcrossLoad() override {}
  bool IsTrackedObjectWaiting() override { return false; }
  // The sizes are ignored and have no bearing on PlayerCount.
  void ShrinkSideArrays(uint32_t, uint32_t) override {}
  void ResetRegions() override {}
  /// One local player.
  uint32_t PlayerCount() override { return 1; }
};

}  // namespace test
