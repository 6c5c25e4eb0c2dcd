/*
 * Lets a test derive a fake that overrides the few methods it cares about, while the remaining
 * calls return a fixed answer at once. The classes before the network part hold no fields, so
 * calling a setter there does not change what a getter returns. In the network part two objects
 * work as a pair: code asks the session manager, which forwards to the network manager, where a
 * fake's override gives the answer. ScopedNetManager then puts such a manager in place as the
 * process-wide instance for as long as a test needs it. The menu, render and Flash classes towards
 * the end do record state, in public fields that tests read and may also write.
 */
#pragma once
// Do-nothing implementations of the service interfaces with many methods, for test fakes
// that record or script a few calls and leave the rest alone. They implement the
// interfaces themselves, so a fake never runs a least default's code. They answer as no
// subsystem would: nothing playing, nothing alive, nothing busy, offline, false, 0 or null,
// except where a comment says otherwise. KeptMenuStates keeps the ids of the menu states
// pushed, which the game flow reads back.
//
//   class CountingSound : public ::test::QuietSoundLayer {
//    public:
//     void Reset() override { ++resets; }
//     int resets = 0;
//   };

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/cinematic/MovieLayer.h"
#include "engine/fx/EffectsLayer.h"
#include "engine/script/ScriptManager.h"
#include "engine/sound/SoundLayer.h"
#include "engine/world/WorldLayer.h"
#include "game/components/GameplayLayer.h"
#include "game/net/rules/GameRulesManager.h"
#include "game/net/services/NetSessionRequests.h"
#include "game/net/session/NetManagerBase.h"
#include "game/net/session/NetSessionManagerBase.h"
#include "game/npc/NpcLayer.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "game/player/records/PlayerLevelSteps.h"
#include "game/render/GameRender.h"
#include "game/ui/FlashManager.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/MenuStateChange.h"
#include "net/objects/builtin/Session.h"
#include "tests/support/QuietGameNotifier.h"

namespace test {

// Ignores its arguments throughout: units, instances and hooks passed in are neither changed nor
// kept, so they need not outlive the call.
class QuietWorldLayer : public zyn::WorldLayer {
 public:
  void SetClearColour(float, float, float) override {}
  void BeginDisplayFrame() override {}
  void EndDisplayFrame() override {}
  void RenderStandaloneFrames() override {}
  void UpdateWorldInstances() override {}
  bool PumpResourceLoading() override { return false; }
  void LoadRunnable(zyn::RunnableHolder&) override {}
  // Answers an empty string and not null, so a caller may compare or print the name without a null
  // check.
  const char* GetRunnableUnitName(const zyn::RunnableHolder&) const override { return ""; }
  void LoadObjListFile(bool) override {}
  // Hands out no object, so a test whose code needs a loaded one overrides this, and
  // ReleaseResidentObject too if it counts releases.
  void* RequestObjectLoad(uint32_t) override { return nullptr; }
  void ReleaseResidentObject(void*) override {}
  // Gives id 0 for any name, a null one included, because the argument is not read.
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
  void InstanceClothStep() override {}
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
  void StreamAroundFocusPoints(const zyn::StreamingFocusList&) override {}
  void UpdateWorldViews(const zyn::WorldViewRequest&, bool) override {}
  void CreatePendingListHead() override {}
  void CreateUnitActivationManager() override {}
  void ReserveStreamSlots() override {}
  void CreateSceneObjects() override {}
  void RegisterStreamingCallback() override {}
  void SizePerUnitRecords(const uint8_t*, uint32_t) override {}
  // Drops both lookups. A test that expects them to be called has to override this and keep them
  // itself.
  void SetInstanceLookups(zyn::InstanceByNameLookup, zyn::PlayerInstanceLookup) override {}
  void SetLevelStartMarkerHook(zyn::LevelStartMarkerHook) override {}
  /// Every focus point's unit is loaded.
  bool AreFocusPointsLoaded() override { return true; }
};

// Keeps no volume, variable or pause state, so pauses and resumes need not balance and may come in
// any order.
class QuietSoundLayer : public zyn::SoundLayer {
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
  void Shutdown() override {}
};

class QuietEffectsLayer : public zyn::EffectsLayer {
 public:
  void ClearFadeChannels() override {}
  void SetFadeChannelTarget(int, float, int32_t) override {}
  // Does not follow SetFadeChannelTarget: after a target of 1.0 is set, this and GetFadeTarget
  // still answer 0.0. A fake for code that waits for a fade to reach its target overrides the
  // setter and both getters together.
  float GetFadeChannel(int) const override { return 0.0f; }
  float GetFadeTarget(int) const override { return 0.0f; }
  void ResetEmitters() override {}
  void Reset() override {}
  void ResetFrameCounter() override {}
  void SetFocus(zyn::Instance*) override {}
  void UnitStep(zyn::StreamUnit&) override {}
  void ProcessEmitters(float) override {}
  void FinishEmitters() override {}
  void EndOfFrameStep(float, bool) override {}
};

// Installs no hook in InstallEndOfFrameHook, so EndOfUpdateStep runs just when the code under test
// calls it directly.
class QuietAnimationSystem : public zyn::AnimationSystem {
 public:
  void Reset() override {}
  void SetUp() override {}
  void InstallEndOfFrameHook() override {}
  void EndOfUpdateStep() override {}
  void FirstLateStep() override {}
  void SecondLateStep() override {}
};

class QuietGameplayLayer : public zyn::GameplayLayer {
 public:
  void UpdateWaterVolumes(float) override {}
  void ResetLevelState() override {}
  void ResetInteractComponents() override {}
  void Reset() override {}
  void StartNetworkLoad() override {}
  void PostLoadStep() override {}
  void ClearCounter() override {}
};

class QuietNpcLayer : public zyn::NpcLayer {
 public:
  void MarkPhase(const char*, int32_t) override {}
  void LocomotionStep(float) override {}
  void CorpseSenseStep() override {}
  void ResetCounters() override {}
  void Reset() override {}
  bool IsCorpseSenseTableFilled() const override { return false; }
  void ClearCorpseSenseTable() override {}
  // Reports no area and leaves the handle as the caller had it, so the handle means something only
  // after a true answer from an override.
  bool GetMoverArea(const zyn::Instance&, bfx::AreaHandle*) override { return false; }
};

// Creates no bodies or shapes: creators answer false or null, and the calls that take a body or
// shape ignore it, so null may be passed back in. Code that needs a real body has to get one from
// an override.
class QuietMultibodyClient : public zyn::MultibodySystem {
 public:
  // Leaves the argument list unread, so the caller's va_list is not advanced and the format string
  // is not checked against it.
  int32_t LogMessageV(const char*, va_list) override { return 0; }
  int32_t LogMessage(const char*, ...) override { return 0; }
  void DrawMessage() override {}
  void DebugDump() override {}
  void Initialise() override {}
  void OnInitialised() override {}
  void Step(float) override {}
  void Shutdown() override {}
  void ResetGravity() override {}
  float ComputeContactImpulse(const zyn::ContactPoint&) override { return 0.0f; }
  float ComputeLinearContactImpulse(const zyn::ContactPoint&) override { return 0.0f; }
  void PlaceBodyAtBone(zyn::PhysicsBody*, const zyn::MassProperties&, zyn::Instance&, uint32_t) override {}
  void PlaceBodyAtInstance(zyn::PhysicsBody*, const zyn::MassProperties&, zyn::Instance&) override {}
  void DestroyBody(zyn::PhysicsBody*) override {}
  void RemoveInstance(zyn::Instance&) override {}
  void RemoveInstanceShape(zyn::Instance&, const zyn::CollisionPrimRef*) override {}
  void RemoveInstances(zyn::Instance* const*, uint32_t) override {}
  void UpdateInstanceFromBody(zyn::Instance&, const zyn::PhysicsBody*) override {}
  void PlaceBodyAtInstanceCentre(zyn::PhysicsBody*, zyn::Instance&) override {}
  void MoveAttachments(zyn::Instance&, const zyn::Matrix&) override {}
  void SyncInstanceToBody(zyn::Instance&) override {}
  void SyncAllInstancesToBodies() override {}
  void CreateStaticShapes(zyn::Instance&, uint32_t, const float*, bool) override {}
  // Refuses the body and leaves the matrix untouched, so a caller must not read the matrix as a
  // result after false.
  bool CreateBody(zyn::Instance&, uint32_t, const zyn::BodyParams*, zyn::Matrix*, float) override { return false; }
  zyn::PhysicsBody* CreateBoneBody(zyn::Instance&, uint32_t, uint32_t, const zyn::BodyParams*, zyn::Matrix*) override {
    return nullptr;
  }
  // Adds nothing to the mass. This and the two mass calls below leave the output as it came in, so
  // the caller has to initialise it before reading it.
  void AddPrimitiveMass(const zyn::CollisionPrimRef&, zyn::MassProperties*) override {}
  void ComputeBoneMass(const zyn::CollisionSet&, uint32_t, zyn::MassProperties*) override {}
  void ComputeSetMass(const zyn::CollisionSet&, zyn::MassProperties*) override {}
  zyn::PhysicsShape* CreateShape(const zyn::CollisionPrimRef&, const zyn::Vector3&, const zyn::BodyParams&,
                                 zyn::Instance&) override {
    return nullptr;
  }
  void AddBoneShapes(zyn::PhysicsBody*, const zyn::CollisionSet&, uint32_t, const zyn::Vector3&,
                     const zyn::BodyParams&, zyn::Instance&) override {}
  void AddShapes(zyn::PhysicsBody*, const zyn::CollisionSet&, const zyn::Vector3&, const zyn::BodyParams&,
                 zyn::Instance&) override {}
  void ApplyBodyParams(zyn::PhysicsBody*, const zyn::BodyParams&) override {}
  void RefreshBodyParams(zyn::PhysicsBody*, const zyn::BodyParams&) override {}
  uintptr_t SendPhysicsPush(uint32_t, zyn::Instance*, zyn::Instance*, const zyn::Vector3*, const zyn::Vector3&,
                            const zyn::Vector3&, const zyn::Vector3&) override {
    return 0;
  }
  void ApplyExplosionToShape(const zyn::ExplosionDesc&, zyn::PhysicsShape*) override {}
  void ApplyExplosionToInstance(const zyn::ExplosionDesc&, zyn::Instance*) override {}
  void ApplyExplosion(const zyn::ExplosionDesc&) override {}
  // Answers true, whereas CreateBody, the other yes-or-no call of this class, answers false. A
  // fake that needs the refusing path must override it.
  bool GameHookA() override { return true; }
  uint32_t GameHookB(const void*) override { return 0; }
  void ApplyWind() override {}
  void BeginFrame() override {}
  void AdvanceStepPhase(float) override {}
  void AdvanceStepPhases(float, uint16_t) override {}
  void FinishStep() override {}
  void ContactStep() override {}
  void CollisionLayerStep() override {}
  void UpdateStaticShapes(zyn::Instance&) override {}
  // There is no world behind this client, so code that goes through the world pointer needs an
  // override that supplies one.
  zyn::PhysicsWorld* World() override { return nullptr; }
};

// Answers as a level with its single player already present: the count is 1, while no player is
// expected and no tracked object is waiting, so code that polls these questions has nothing to
// wait for.
class QuietPlayerLevelSteps : public zyn::PlayerLevelSteps {
 public:
  void Update() override {}
  void StreamStep() override {}
  void ResetPerPlayerState() override {}
  void ResetPlayerList() override {}
  void Reset() override {}
  void Restore() override {}
  void Step() override {}
  void ResetSpawnState() override {}
  void PlaceFromSavedData() override {}
  void KeepStateAcrossLoad() override {}
  void OnSessionChange() override {}
  bool IsTrackedObjectWaiting() override { return false; }
  void ShrinkSideArrays(uint32_t, uint32_t) override {}
  void ResetRegions() override {}
  /// One local player.
  uint32_t PlayerCount() override { return 1; }
  bool IsPlayerExpected() override { return false; }
};

class QuietMovieLayer : public zyn::MovieLayer {
 public:
  void PlayQueued() override {}
  bool IsPlaying() const override { return false; }
  void RequestStop() override {}
  // Asks IsPlaying through the virtual call, so a fake that overrides IsPlaying alone changes both
  // answers and the two cannot disagree by accident. Override this as well to script a movie that
  // is busy but not playing.
  bool IsBusy() const override { return IsPlaying(); }
  void PlayIntro(const char* /*name*/) override {}
  // Returns 0 on every call and counts no frames, so a loop that waits for another value needs an
  // override.
  int32_t StepIntroFrame() override { return 0; }
  void StopIntro() override {}
};

class QuietScriptManager : public zyn::ScriptManager {
 public:
  void Update(float /*timeStep*/) override {}
  void ProcessDestroyQueue() override {}
  void PauseThreads() override {}
  void ResumeThreads() override {}
  void DetachAllThreads() override {}
  void ReinitialiseAll() override {}
  void OnEndOfLoad() override {}
};

// Tracks no objects: registering one leaves the live count at 0, and the collecting calls return
// without touching anything.
class QuietGarbageCollector : public zyn::GarbageCollector {
 public:
  void FullCollect() override {}
  void CollectUntilStable() override {}
  void StartCollection() override {}
  void Step(int32_t /*budget*/) override {}
  // Does not free the object despite being asked to, so the test that made it remains responsible
  // for deleting it.
  void FreeNow(zyn::GCObject* /*object*/) override {}
  int32_t GetLiveCount() const override { return 0; }
  uint32_t FirstLiveIndex() const override { return 0; }
  // Reports success, the one true answer in a class that otherwise returns zeros, so a shutdown
  // sequence that checks the result can go on.
  bool Shutdown() override { return true; }
  // Gives index 0 to every object, so indices from here do not tell two objects apart.
  uint32_t Register(zyn::GCObject* /*object*/, bool /*markIfMarking*/) override { return 0; }
};

// Declared early because the two classes refer to each other: the session manager holds a
// reference to the network manager, whose constructor in turn creates a session manager.
class QuietNetManager;

/// A session manager that asks its fake network manager for the state, the clock and the
/// leave, so that a fake answers the session's questions by overriding them there.
class QuietSessionManager final : public zyn::NetSessionManagerBase {
 public:
  // Runs while the owner is still being constructed, so it just binds the reference and sets its
  // own game mode. Asking the owner a question here would not reach a derived fake's override,
  // because that part of the object does not exist yet.
  explicit QuietSessionManager(QuietNetManager& owner) : owner_(owner) { GetSessionParams().gameMode = 0; }
  // Declared here without a body because the owner's type is still incomplete; the three bodies
  // follow once QuietNetManager is defined.
  inline uint16_t GetCurrentStateId() const override;
  inline uint64_t GetSessionTime() override;
  inline void RequestLeave() override;

 private:
  // Not owned. The network manager must be alive whenever this session is asked for its state or
  // clock, or told to leave.
  QuietNetManager& owner_;
};

/// An offline network manager without a session (state kStateNone, clock 0, game mode 0)
/// whose frame steps do nothing; a fake answers its own role through the role hooks and its
/// session through the session manager's questions below.
class QuietNetManager : public zyn::NetManagerBase {
 public:
  // Installs the session at construction, so Params and the forwarded questions work from the
  // start, before a fake's own constructor body runs.
  QuietNetManager() { SetSessionManager(new QuietSessionManager(*this)); }
  void PreUpdate() override {}
  void PostUpdate() override {}
  void Update() override {}
  // A new virtual of this class, not an override of the base. It takes effect through the session:
  // when a fake returns state 4 here, GetSessionManager()->GetCurrentStateId() calls it by way of
  // owner_ and also gives 4.
  virtual uint16_t GetCurrentStateId() const { return zyn::NetSessionManagerBase::kStateNone; }
  // Const, although the session's method of the same name is not. An override has to repeat the
  // const; without it the fake declares a separate method and the session's clock stays at 0.
  virtual uint64_t GetSessionTime() const { return 0; }
  virtual void RequestLeave() {}
  // Returns the session's own parameters by reference, so a test that writes gameMode here changes
  // what the code under test reads. It dereferences the session manager without a check, and so
  // relies on one being installed.
  zyn::NetSessionParams& Params() { return GetSessionManager()->GetSessionParams(); }

 protected:
  bool IsComLayerActive() const override { return false; }
  // Must agree with IsComLayerActive: a fake that overrides one to go online normally overrides
  // the other too, as RoleNetManager does.
  uint32_t GetLocalRole() const override { return Corvane::Session::kRoleNone; }
};

// These bodies must stay below QuietNetManager, since they call its members. The inline on their
// declarations lets several test sources include the header without duplicate definitions.
uint16_t QuietSessionManager::GetCurrentStateId() const { return owner_.GetCurrentStateId(); }
uint64_t QuietSessionManager::GetSessionTime() { return owner_.GetSessionTime(); }
void QuietSessionManager::RequestLeave() { owner_.RequestLeave(); }

/// A network manager whose role the test sets: offline until told otherwise.
class RoleNetManager : public QuietNetManager {
 public:
  /// Online with the role (Corvane::Session's kRole values).
  void SetOnline(uint32_t localRole) {
    // Sets both fields together so that the two hooks agree. The role is stored unchecked, so
    // passing kRoleNone gives a manager that is online without a role.
    online = true;
    role = localRole;
  }
  void SetHost() { SetOnline(Corvane::Session::kRoleMaster); }
  void SetClient() { SetOnline(Corvane::Session::kRoleDuplica); }
  // Clears the role as well as the flag; otherwise GetLocalRole would still report the last host
  // or client role after going offline.
  void SetOffline() {
    online = false;
    role = Corvane::Session::kRoleNone;
  }

  // Read afresh by the hooks at each question, so a change in the middle of a test shows at the
  // next call. Prefer the setters, which keep this field and the role in step.
  bool online = false;
  uint32_t role = Corvane::Session::kRoleNone;

 protected:
  bool IsComLayerActive() const override { return online; }
  uint32_t GetLocalRole() const override { return role; }
};

/// Makes the manager the process's one for its scope, then restores the one before it.
class ScopedNetManager {
 public:
  // Saves the current instance in the initialiser list, which runs before the body replaces it;
  // the other order would save the new manager and lose the old one. The manager is not owned and
  // must outlive the scope.
  explicit ScopedNetManager(zyn::NetManagerBase& manager) : previous_(zyn::NetManagerBase::GetInstance()) {
    zyn::NetManagerBase::SetInstance(&manager);
  }
  // Nested scopes unwind in reverse: with A installed and then B inside it, B's end brings A back
  // and A's end brings back what was there before.
  ~ScopedNetManager() { zyn::NetManagerBase::SetInstance(previous_); }
  // Copying is off because a copy would restore the saved manager a second time, at the end of its
  // own life, possibly over one installed since.
  ScopedNetManager(const ScopedNetManager&) = delete;
  ScopedNetManager& operator=(const ScopedNetManager&) = delete;

 private:
  zyn::NetManagerBase* previous_;
};


// Stands for a game without a match: requests, timers and player events are dropped, so the round
// stays idle whatever is reported to it.
class QuietGameRulesManager : public zyn::GameRulesManager {
 public:
  void HoldMapResource(uint16_t /*objectId*/) override {}
  void ReleaseResourceHolder() override {}
  void Reset() override {}
  void ApplyRulesIfChanged() override {}
  void ApplyCurrentRules() override {}
  void SetRules(const zyn::ObjectData*) override {}
  void SyncRoundState() override {}
  void Update() override {}
  void BindRulesObject(Corvane::DOHandle) override {}
  void RequestState(uint32_t) override {}
  void ArmRoundTimer(uint64_t) override {}
  void SetTimedGameplayEnd(uint64_t) override {}
  void SetCountdownByLevelLogic() override {}
  void SetDefaultTeam(uint32_t) override {}
  void EndRoundForTeam(uint8_t, uint32_t) override {}
  void EndRoundForPlayer(uint8_t, Corvane::DOHandle) override {}
  void EndRoundByLevelLogic(uint32_t) override {}
  uint32_t GetRoundState() const override { return zyn::MatchRound::kIdle; }
  uint32_t GetCurrentRound() override { return 0; }
  uint32_t GetRoundResult(const zyn::NetPlayerInfo&, bool) override { return zyn::RoundResult::kNotScored; }
  void OnPlayerKilledPlayer(zyn::Player*, zyn::Player*) override {}
  void OnFlagCaptured(zyn::Player&) override {}
  void OnPlayerIncapacitated(zyn::Player&) override {}
  void OnPlayerDied(zyn::Player&) override {}
  void OnPlayerIncapacitatedExpired(zyn::Player&) override {}
  void OnPlayerRevived(zyn::Player&, zyn::Player&) override {}
  void OnPlayerRespawned(zyn::Player&) override {}
  void OnPlayerStatsChanged(zyn::NetPlayerInfo&, const zyn::StatsBatchNotice&) override {}
  void OnPlayerCollects(zyn::Player&, uint32_t) override {}
  void OnTimesChanged() override {}
  void RefreshHud(bool) override {}
  // This and the next three questions answer true, while IsOptionFSet answers false, so a test
  // that depends on one of these options should override it explicitly.
  bool IsOfflineOrModeFlagSet() const override { return true; }
  bool IsOptionBSet() const override { return true; }
  bool IsOptionCSet() const override { return true; }
  bool IsInstantDeathAllowed() const override { return true; }
  bool IsOptionFSet() const override { return false; }
  int32_t GetOptionH() const override { return 0; }
  int32_t GetOptionE() const override { return 0; }
  float GetOptionRatio() const override { return 0.0f; }
  bool IsListedObject(zyn::Instance&) const override { return false; }
  bool IsMutatorActive(uint32_t) const override { return false; }
  uint32_t GetRoundCount() const override { return 1; }
  bool HasMatch() const override { return false; }
  bool HasRulesObject() const override { return false; }
  // Reports zero rows and leaves the array unwritten, as GetPlayerScores does, so a caller may
  // read just as many entries as the returned count.
  uint32_t GetTeamStandings(zyn::TeamStanding*, uint32_t) override { return 0; }
  uint32_t GetPlayerScores(zyn::PlayerScore*, uint32_t) override { return 0; }
  uint32_t GetRoundSeconds() override { return 0; }
  // Infinity makes any "fewer than N seconds left" test false, so no finite time limit is reached;
  // 0 would look like time already run out.
  float GetSecondsLeft() override { return std::numeric_limits<float>::infinity(); }
  // Uses the invalid marker and not 0, because 0 is a time the quiet session clock itself reports.
  uint64_t GetRoundStartTime() override { return zyn::kInvalidSessionTime; }
  uint64_t GetRoundEndTime() override { return zyn::kInvalidSessionTime; }
  int32_t GetOverrideValue(uint32_t) override { return 0; }
  zyn::Instance* FindRulesInstance(int32_t, uint64_t, bool) override { return nullptr; }
  uint32_t FindRulesMarker(int32_t, uint64_t, bool) override { return 0; }
  // Clears the caller's pointer before returning the count, so it does not keep an uninitialised
  // or older value. The address passed in must not be null, as it is written without a check.
  uint32_t GetCurrentRuleTypes(const uint16_t** types) override {
    *types = nullptr;
    return 0;
  }
  // Returns the named no-limit value, since a plain 0 could be taken for a limit of zero revives.
  int32_t GetSelfReviveLimit() override { return zyn::kNoSelfReviveLimit; }
  uint32_t GetProgressionRank(int32_t) override { return 0; }
  void SetProgressionRank(int32_t, uint32_t) override {}
};

/// Keeps the HUD mode it is given (-1 closed) for tests to read.
class QuietMenuManager : public zyn::MenuManager {
 public:
  void Initialise() override {}
  void CreateHud() override {}
  void IdleStep() override {}
  void Update() override {}
  // The sole place that changes hudMode. CloseHud and ShutDownHud leave it alone: after
  // SetHudMode(2) and CloseHud, it still reads 2.
  void SetHudMode(int32_t mode) override { hudMode = mode; }
  void CloseHud() override {}
  void ShutDownHud(bool) override {}
  void OpenPopup(int32_t /*id*/) override {}
  void ClosePopup(int32_t /*id*/) override {}
  void ClosePausePopup() override {}
  void CloseHintPanel() override {}
  void QueueResource(const char* /*name*/) override {}
  // Neither calls nor keeps the callback, so code that waits for it does not continue unless an
  // override invokes it.
  void RoundEnded(zyn::CallbackBase0P<void>* /*endOfRound*/) override {}
  void RoundScreensClosed() override {}
  void FrontEndClosed() override {}
  void ResetUnavailableLoadoutItems() override {}
  void ResetStep() override {}
  void ResetDebugCornerTexts() override {}
  void DrawDebugCornerTexts() override {}
  void CheckHudElements(int32_t /*player*/) override {}
  bool IsHudBusy(int32_t /*player*/) const override { return false; }
  bool HasHudElement(int32_t /*player*/, int32_t /*element*/) const override { return false; }
  void SetPlayerMarkerFill(uint32_t /*playerIntroId*/, float /*value*/) override {}
  bool HasStatusRequest(int32_t /*player*/) const override { return false; }
  void ClearStatusRequest(int32_t /*player*/) override {}
  bool IsStatusScreenLocked(int32_t /*player*/) const override { return false; }
  bool RefusesStatusScreen(int32_t /*player*/) const override { return false; }
  bool IsStatusCloseRequested() const override { return false; }
  void CloseStatusMenu(int32_t /*player*/) override {}
  void OpenInGameMenu(int32_t /*menu*/, int32_t /*player*/) override {}
  bool IsNotificationShowing() const override { return false; }
  void LoadRulesResource(uint16_t /*objectId*/, int /*priority*/) override {}
  bool IsRulesResourceLoaded(uint16_t /*objectId*/) const override { return false; }
  void ReleaseRulesResources() override {}
  void ReleaseMultiplayerData() override {}
  void ResetLevel(int32_t /*which*/) override {}
  void ReleaseRulesMainResource() override {}
  void ShowLoadingScreen() override {}
  void HideLoadingScreen() override {}
  void UpdateLoadingScreen() override {}
  void ShowLoadingTip() override {}
  void ClearLoadingFlag() override {}
  void TellHud(const char* /*message*/) override {}
  // Accepts the level at the first question, so a load sequence that asks here is not held up by
  // the menus.
  bool AcceptsLoadedLevel() override { return true; }
  void PostLoadStep() override {}
  // Returns the caller's own pointer: the text is the untranslated key, it lives just as long as
  // the key does, and a null key comes back as null.
  const char* LocalizeString(const char* key) override { return key; }
  bool AskQuitToWindows() override { return false; }
  void RefreshGraphicsOptionItems() override {}

  int32_t hudMode = -1;
};

/// The menu states as ids on a stack, without screens: a push shows its id, a pop or close
/// shows the one below, a pending exit-all leaves them all at the next Update.
class KeptMenuStates : public zyn::UiMenuStateManager {
 public:
  // Carries out a requested exit here and not at the request. With 3 and 7 stacked, RequestExitAll
  // leaves 7 showing, and the next Update empties the stack. The pending value is then cleared
  // whatever it was, so one request acts once.
  void Update() override {
    if (pendingIndex == zyn::kMenuPendingExitAll) ExitAllStates();
    pendingIndex = zyn::kMenuStateNone;
  }
  // Ignores the delay and shows the state at once. Duplicates are kept, so pushing 3, 7 and 3
  // gives a stack of three.
  bool PushState(int32_t id, float /*delay*/) override {
    stack.push_back(id);
    ShowTop();
    return true;
  }
  bool PopState() override {
    // An empty stack answers false before anything changes, so a currentIndex set by a test
    // survives a failed pop.
    if (stack.empty()) return false;
    stack.pop_back();
    ShowTop();
    return true;
  }
  // Needs a state to replace: on an empty stack it answers false and does not push the id.
  bool ReplaceTopState(int32_t id) override {
    if (stack.empty()) return false;
    stack.back() = id;
    ShowTop();
    return true;
  }
  void ExitAllStates() override {
    stack.clear();
    ShowTop();
  }
  bool IsOnStack(int32_t id) const override { return std::find(stack.begin(), stack.end(), id) != stack.end(); }
  // Removes one entry, the lowest with that id, because the search starts at the bottom. With 3,
  // 7, 3 stacked, closing 3 leaves 7, 3 and still shows 3; closing it again leaves 7.
  bool CloseState(int32_t id) override {
    const auto at = std::find(stack.begin(), stack.end(), id);
    // Must come before the erase, which is undefined for the end iterator.
    if (at == stack.end()) return false;
    stack.erase(at);
    ShowTop();
    return true;
  }
  void InputStep() override {}
  // Reads the stored field and not the stack, so a value set by a test holds until a later change
  // to the stack calls ShowTop.
  uint16_t CurrentIndex() const override { return currentIndex; }
  void RequestExitAll() override { pendingIndex = zyn::kMenuPendingExitAll; }

  // The back is the top, the state shown; the front is the one pushed first.
  std::vector<int32_t> stack;
  uint16_t currentIndex = zyn::kMenuStateNone;  ///< tests may set it to stand for a shown screen
  // Set by RequestExitAll and consumed by Update, so a test can look between the two to see that
  // the exit was requested.
  uint16_t pendingIndex = zyn::kMenuStateNone;

 private:
  // Every change to the stack ends here, which keeps currentIndex in step with it. The empty check
  // comes first because back() on an empty vector is undefined. Ids are narrowed to 16 bits for
  // display, so 65537 would show as 1 while the stack keeps the full value.
  void ShowTop() { currentIndex = stack.empty() ? zyn::kMenuStateNone : static_cast<uint16_t>(stack.back()); }
};

/// Counts its steps for tests to read; the first view draws.
class CountingGameRender : public zyn::GameRender {
 public:
  void Update(float frameTime, float secondValue) override {
    ++updateCount;
    lastFrameTime = frameTime;
    lastSecondValue = secondValue;
  }
  // Returns the count after adding this call, so the first draw gives 1 and the second 2, and the
  // result is never 0 in a normal run.
  int32_t DrawViews() override { return ++drawCount; }
  void OnLevelStart() override { ++levelStarts; }
  void LevelReset() override { ++levelResets; }
  void SetUpFrame() override { ++frameSetUps; }
  bool IsViewInUse(int view) const override { return view == 0; }
  uint32_t FrameSlot() const override { return 0; }
  float CurrentFieldOfView() const override { return 1.0f; }
  void ResetSplitViews() override {}
  void EnableView(int32_t, const zyn::ViewRect&) override {}
  void DeactivateView(int32_t) override {}
  zyn::ViewRect GetViewport(int32_t) const override { return {}; }
  float GetNearPlane(int32_t) const override { return 5.0f; }
  // Reports failure without writing the output point, so a caller must not read it after false.
  bool ProjectToView(zyn::Vector3*, const zyn::Vector3&, int32_t, bool) const override { return false; }
  bool IsPointInView(int32_t, const zyn::Vector3&, float) const override { return false; }
  // Returns a copy of the same view for any index, even those IsViewInUse reports as unused.
  // Changing the copy does not alter the field.
  zyn::GameView GetView(int32_t) const override { return view; }
  zyn::GameRenderView* FindViewRecord(int32_t) override { return nullptr; }

  zyn::GameView view{};  ///< what every view shows
  uint32_t updateCount = 0;
  float lastFrameTime = 0.0f;
  float lastSecondValue = 0.0f;
  int32_t drawCount = 0;
  uint32_t levelStarts = 0;
  uint32_t levelResets = 0;
  uint32_t frameSetUps = 0;
};

/// Keeps the layer state it is given for tests to read.
class QuietFlashManager : public zyn::FlashManager {
 public:
  // Overwrites the previous three values, so tests see the last call. Reset does not clear them:
  // after SetLayerState(1, 0, 2) and Reset, the array still holds 1, 0, 2.
  void SetLayerState(int32_t first, int32_t second, int32_t third) override {
    layerState[0] = first;
    layerState[1] = second;
    layerState[2] = third;
  }
  void Reset() override {}
  void LoadStep() override {}
  void SetLoadingFlag(bool /*on*/) override {}
  bool IsBusy() override { return false; }
  void Pump() override {}

  // Starts as zeros, so three zeros do not prove that SetLayerState was called.
  int32_t layerState[3] = {};
};

}  // namespace test
