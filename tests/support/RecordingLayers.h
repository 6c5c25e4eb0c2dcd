/*
 * Replaces engine and game layers with classes whose overrides mostly write a line to one shared
 * call log and do no real work. A test sets public fields to choose the answers a layer gives,
 * runs the code under test, then takes the log and compares it. Arguments appear in the logged
 * name where they tell calls apart; others are kept in fields for the test to read. Some recorders
 * also pass the call on or keep real state, since the code under test reads that state back.
 * Because all layers share the log, the order between layers shows too, but entries left from
 * set-up must be taken before the part to be compared.
 */
#pragma once
// Recording versions of the layers the main loop, the in-game frame and level changes
// drive: each call is appended by a short name to one call log, so a test can compare a
// frame, a load or a teardown with the order it must keep. Each name is used by one call
// only. Which recorders a test installs is chosen by the sets in RecordingSets.h.
//
//   ::test::LoopLayers layers;            // installs the main loop's recorders
//   RunOneFrame();
//   EXPECT_EQ(::test::TakeCalls(), expected);

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/navigation/AIMiddleware.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/camera/components/CameraComponentArray.h"
#include "engine/camera/CameraData.h"
#include "engine/camera/CameraHostServices.h"
#include "engine/world/WorldViewRequest.h"
#include "engine/cinematic/CinematicLayer.h"
#include "engine/cinematic/MovieLayer.h"
#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "engine/fx/EffectsLayer.h"
#include "engine/instance/componentcore/ComponentArrayBase.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/script/ScriptLayer.h"
#include "engine/script/ScriptManager.h"
#include "engine/sound/SoundLayer.h"
#include "engine/instance/events/GameNotifier.h"
#include "engine/world/streaming/UnitStreaming.h"
#include "engine/world/WorldLayer.h"
#include "engine/world/drawing/ScreenQuads.h"
#include "game/actiongraph/ActionGraphManager.h"
#include "game/components/GameplayLayer.h"
#include "game/net/rules/GameRulesManager.h"
#include "engine/world/streaming/UnitLoadRequest.h"
#include "game/npc/NpcLayer.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "game/player/records/PlayerLevelSteps.h"
#include "game/render/GameRender.h"
#include "game/render/RenderGlue.h"
#include "game/render/vision/VisionMode.h"
#include "game/net/rules/NoticeableActionManager.h"
#include "game/shell/shell/PCGameShell.h"
#include "game/ui/FlashManager.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/map/BaseCampRegistry.h"
#include "game/ui/map/MissionObjectiveManager.h"
#include "online/OLAPI.h"
#include "online/UserManagerPC.h"
#include "tests/support/PlacedLayout.h"
#include "tests/support/QuietServices.h"

namespace test {

/// The calls so far.
std::vector<std::string>& Calls();
// Appends to a list that lives as long as the process, so entries stay from one test to the next
// until TakeCalls empties it.
void Record(const std::string& call);
/// Takes the calls so far and starts a new list.
std::vector<std::string> TakeCalls();
/// True when `calls` holds `expected` in this order (other calls may come between).
bool HasInOrder(const std::vector<std::string>& calls, const std::vector<std::string>& expected);
/// How often `call` is in `calls`.
int CountOf(const std::vector<std::string>& calls, const std::string& call);
/// The call lists one after the other (a frame's expected steps made of its parts).
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts);
/// Forgets the object model and the benchmark, which the game sets up once per process,
/// so that each game start of a test starts afresh.
void ForgetOncePerProcessState();

// The world layer's steps as log entries. Loading, unit changes and frame steps do nothing to the
// world, with the exception of ResetAndUnloadUnit, which clears the slot it is given. Calls not
// overridden here keep the behaviour of QuietWorldLayer.
class RecordingWorld : public QuietWorldLayer {
 public:
  // Only red is looked at, and only exactly 0 counts as black: (0, 1, 1) logs "clear black" and
  // (0.5, 0, 0) logs "clear white".
  void SetClearColour(float r, float, float) override { Record(r == 0.0f ? "clear black" : "clear white"); }
  void BeginDisplayFrame() override { Record("begin display frame"); }
  void EndDisplayFrame() override { Record("end display frame"); }
  void RenderStandaloneFrames() override { Record("stand-alone frames"); }
  void UpdateWorldInstances() override { Record("world instances"); }
  /// Reports something pending for `pendingPumps` pumps.
  bool PumpResourceLoading() override {
    Record("pump resources");
    // With pendingPumps at 2 the pumps return true, true, then false from there on. The first test
    // keeps the counter from dropping below 0, so a test can raise it again later and get exactly
    // that many pending pumps.
    return pendingPumps > 0 && pendingPumps-- > 0;
  }
  void LoadRunnable(zyn::RunnableHolder& holder) override { Record(std::string("load runnable ") + holder.currentName); }
  const char* GetRunnableUnitName(const zyn::RunnableHolder&) const override { return runnableUnit; }
  void LoadObjListFile(bool clear) override { Record(clear ? "object list clear" : "object list"); }
  // Every id gets the same non-null pointer, to a single byte. It serves as a token that the load
  // worked; there is no object data behind it to read.
  void* RequestObjectLoad(uint32_t id) override {
    Record("request object " + std::to_string(id));
    return &objectRecord;
  }
  void ReleaseResidentObject(void*) override { Record("release object"); }
  /// The id `objectIds` gives the name, 0 for none.
  uint32_t FindObjectIDByName(const char* name) const override {
    // Uses find and not the index operator, which would add each unknown name to the map and could
    // not be used in a const method. The lookup is case-sensitive and leaves no log entry.
    const auto found = objectIds.find(name);
    return found != objectIds.end() ? found->second : 0;
  }

  void ResetUnitState() override { Record("unit state"); }
  void ResetWorldClock(float) override { Record("world clock"); }
  void ResetInstances() override { Record("instances"); }
  void RemoveAllInstances() override { Record("remove instances"); }
  void ResetObjects() override { Record("objects"); }
  void ResetNamedValueComponents() override { Record("named values"); }
  void RunPreLoadSteps() override { Record("pre-load"); }
  void SetUnitNameForWorld(const char* name) override { Record(std::string("unit name ") + name); }
  void ResetUnits() override { Record("units"); }
  void UnloadMovers() override { Record("movers"); }
  void ResetTerrain() override { Record("terrain"); }
  void ResetUnitActivation() override { Record("unit activation reset"); }
  void ClearUnitActivationCounter() override { Record("activation counter"); }
  void ProcessPendingInstanceRemovals() override { Record("pending removals"); }
  void UpdateCinematicLinkedInstances() override { Record("cinematic-linked instances"); }
  bool RunUnitLoaderTimer(uint32_t) override {
    Record("unit timer");
    return false;
  }
  void MoveLocalPlayerToStreamUnit() override { Record("player to unit"); }
  void StartUnit(zyn::StreamUnit& unit) override { Record(std::string("start ") + unit.name); }
  void ActivateUnit(zyn::StreamUnit& unit) override { Record(std::string("activate ") + unit.name); }
  void ActivateUnitIntro(zyn::StreamUnit& unit) override { Record(std::string("intro ") + unit.name); }
  void ReactivateUnit(zyn::StreamUnit& unit) override { Record(std::string("reactivate ") + unit.name); }
  // The record pointer is neither read nor kept, so a test may pass any value for it.
  void ApplyUnitObjectRecords(zyn::StreamUnit& unit, const uint8_t*) override {
    Record(std::string("unit records ") + unit.name);
  }
  void ResetAndUnloadUnit(zyn::StreamUnit& unit) override {
    // The name is logged before the slot is overwritten, as the next step wipes it. Afterwards the
    // slot equals a default StreamUnit, so code that scans the slots finds this one in its default
    // state, as after a real unload.
    Record(std::string("unload ") + unit.name);
    unit = zyn::StreamUnit{};
  }

  void InstancePreUpdate() override { Record("instance pre-update"); }
  void PostPhysicsPass() override { Record("post-physics"); }
  void CommitInstanceTransforms() override { Record("commit transforms"); }
  void CommitDrawables() override { Record("commit drawables"); }
  void InstanceClothStep() override { Record("instance cloth"); }
  void PrepareInstanceAnimation() override { Record("instance animation"); }
  void InstanceEndStep() override { Record("instance end"); }
  void InstanceNetworkPass() override { Record("network pass"); }
  void CopySharedFrameRecord() override { Record("copy frame record"); }
  void UnitSignalStep() override { Record("unit signal"); }
  void UnitTransformStep() override { Record("unit transforms"); }
  void UnitVisibilityStep() override { Record("unit visibility"); }
  void UpdateUnitActivation() override { Record("unit activation"); }
  void UnitActivationStreamStep() override { Record("unit activation stream"); }
  void UnitLoaderStep() override { Record("unit loader"); }
  void TimedUnitStep() override { Record("timed unit"); }
  void UnitLoaderFocusStep() override { Record("unit loader focus"); }
  // The timer value is part of the logged name, so an expected list must give it: a timer of 3
  // logs "unit loader timer 3". The value is not stored.
  void SetUnitLoaderTimer(uint32_t timer) override { Record("unit loader timer " + std::to_string(timer)); }
  void ReleaseRequestedStreamSlots(uint32_t slot) override { Record("release stream slots " + std::to_string(slot)); }
  void PreStreamStep() override { Record("pre stream"); }
  void PostStreamStep() override { Record("post stream"); }
  void StreamAroundFocusPoints(const zyn::StreamingFocusList& focus) override;
  // Keeps a copy of the request and logs on which side of the camera update the call came. When a
  // frame makes both calls, lastViewRequest holds the later one.
  void UpdateWorldViews(const zyn::WorldViewRequest& request, bool afterCameras) override {
    lastViewRequest = request;
    Record(afterCameras ? "world views after" : "world views before");
  }

  void CreatePendingListHead() override { Record("world pending list"); }
  void CreateUnitActivationManager() override { Record("unit activation manager"); }
  void ReserveStreamSlots() override { Record("stream slots"); }
  void CreateSceneObjects() override { Record("scene objects"); }
  void RegisterStreamingCallback() override { Record("streaming callback"); }
  void SizePerUnitRecords(const uint8_t*, uint32_t) override { Record("per-unit records"); }
  // Keeps both lookups so a test can call what game initialisation passed in. Nothing here calls
  // them, and they stay null until this has run.
  void SetInstanceLookups(zyn::InstanceByNameLookup byName, zyn::PlayerInstanceLookup player) override {
    Record("instance lookups");
    instanceByName = byName;
    playerInstance = player;
  }
  // The hook is stored and not run; a test that wants the level-start marker handled calls
  // levelStartMarkerHook itself, after checking that it was set.
  void SetLevelStartMarkerHook(zyn::LevelStartMarkerHook hook) override {
    Record("level-start hook");
    levelStartMarkerHook = hook;
  }

  // Returned for any holder, whatever runnable it names. The recorder keeps only the pointer, so
  // the text must outlive its use; a string literal does.
  const char* runnableUnit = "";  ///< the unit the loaded runnable names
  std::map<std::string, uint32_t> objectIds;  ///< the object list's ids by name (none by default)
  // Counts down by one with each pump and rests at 0, where pumps report nothing pending. A loop
  // that pumps until nothing is pending therefore ends after this many pumps plus one.
  int pendingPumps = 0;           ///< pumps that still report something pending
  uint8_t objectRecord = 0;       ///< the record every object load returns
  zyn::WorldViewRequest lastViewRequest;    ///< the request of the last view update
  uint32_t lastFocusCount = 0;    ///< focus points of the last streaming step
  zyn::InstanceByNameLookup instanceByName = nullptr;      ///< the lookups game initialisation gave
  zyn::PlayerInstanceLookup playerInstance = nullptr;
  zyn::LevelStartMarkerHook levelStartMarkerHook = nullptr;  ///< the hook game initialisation gave
};

// Logs the sound layer's start, pause, update and stop calls. No sound state is kept, so a resume
// without an earlier pause is logged just the same.
class RecordingSound : public QuietSoundLayer {
 public:
  void Start(uint32_t) override { Record("sound start"); }
  void ApplyGlobalSettings() override { Record("sound settings"); }
  // The step length goes to lastStreamStep and not into the name, so an expected call list need
  // not spell out a float.
  void UpdateSoundStreams(float t) override {
    lastStreamStep = t;
    Record("sound streams");
  }
  void UpdateSound(float) override { Record("sound"); }
  void Pause(uint32_t) override { Record("sound pause"); }
  void Resume(uint32_t) override { Record("sound resume"); }
  void IdleUpdate() override { Record("sound idle"); }
  void StopLevelSounds() override { Record("stop level sounds"); }
  void StopAll() override { Record("stop sounds"); }
  void Reset() override { Record("sound reset"); }
  // Only the index is logged. Two settings of the same variable to different values give the same
  // entry.
  void SetSoundVariable(uint32_t index, float) override { Record("sound variable " + std::to_string(index)); }
  void UpdateSoundComponents() override { Record("sound components"); }
  void UpdateListener() override { Record("listener"); }
  // Negative until the first stream update, so a test can tell "not called" from a call with a
  // step of 0.
  float lastStreamStep = -1.0f;
};

// Logs the phases of a physics step for the multibody system, with no bodies behind them.
class RecordingMultibody : public QuietMultibodyClient {
 public:
  void Initialise() override { Record("multibody initialise"); }
  void OnInitialised() override { Record("multibody initialised"); }
  void BeginFrame() override { Record("multibody begin frame"); }
  // The count is in the name, so three phases in one call log "multibody phases 3", while the
  // single-phase call below logs "multibody phase". An expected list can thus tell which of the
  // two was used.
  void AdvanceStepPhases(float, uint16_t n) override { Record("multibody phases " + std::to_string(n)); }
  void AdvanceStepPhase(float) override { Record("multibody phase"); }
  void FinishStep() override { Record("multibody finish step"); }
  void ContactStep() override { Record("multibody contact step"); }
  void CollisionLayerStep() override { Record("multibody collision layer step"); }
  void SyncAllInstancesToBodies() override { Record("multibody sync"); }
};

// Logs set-up, reset and the late steps. The two late steps have names of their own, so swapping
// them fails a comparison.
class RecordingAnimation : public QuietAnimationSystem {
 public:
  void Reset() override { Record("animation reset"); }
  void SetUp() override { Record("animation set-up"); }
  void InstallEndOfFrameHook() override { Record("animation hook"); }
  void EndOfUpdateStep() override { Record("animation end of update"); }
  void FirstLateStep() override { Record("animation late 1"); }
  void SecondLateStep() override { Record("animation late 2"); }
};

/// Keeps the fade channels as the effects layer must.
class RecordingEffects : public QuietEffectsLayer {
 public:
  // Logs and also resets the channels, because GetFadeChannel and GetFadeTarget read from them and
  // would go on giving the old fade.
  void ClearFadeChannels() override {
    Record("clear fades");
    fades.Reset();
  }
  // Leaves no log entry, so fades started during a frame do not disturb its expected call list.
  // Check them through GetFadeTarget or `fades`.
  void SetFadeChannelTarget(int channel, float target, int32_t frames) override {
    fades.SetTarget(channel, target, frames);
  }
  float GetFadeChannel(int channel) const override { return fades.Value(channel); }
  float GetFadeTarget(int channel) const override { return fades.Target(channel); }
  void ResetEmitters() override { Record("emitters reset"); }
  void Reset() override { Record("effects reset"); }
  void ProcessEmitters(float) override { Record("emitters"); }
  void FinishEmitters() override { Record("emitters finish"); }
  // The one place where the channels advance. A fade set through SetFadeChannelTarget is only
  // moved on by frames that reach this step, so a loop waiting for a fade needs it to run.
  void EndOfFrameStep(float frameScale, bool loadingWait) override {
    Record("effects end");
    fades.Update(frameScale, loadingWait, 5.0f, quads);
  }
  void SetFocus(zyn::Instance*) override { Record("effects focus"); }
  // Holds the channel values and targets that the getters above return. It is public so that a
  // test can set up or read a fade directly.
  zyn::FadeChannels fades;
  zyn::LeastScreenQuads quads;
};

// Records the camera update where it asks for a cinematic's camera. With wantsViewsBefore
// its own view's camera jumps every frame, so the update reports a cut.
class RecordingCameras : public zyn::CameraCinematics {
 public:
  RecordingCameras();
  ~RecordingCameras() override;
  void ApplyCameraIfActive() override;
  // While false, ApplyCameraIfActive only logs "cameras" and no camera is registered. Set it
  // before the frame that should see a cut; the camera is registered on the first such update and
  // then jumps on each one.
  bool wantsViewsBefore = false;

 private:
  // Handed by address when the camera is registered, so it belongs to the recorder and not to the
  // call. The class destructor removes the component before this member goes away.
  zyn::CameraDataHeader data_ = {};
  // Null until the first jump. It makes registration happen once and tells the destructor whether
  // there is a component to destroy.
  zyn::CameraComponent* jumping_ = nullptr;
};

// Logs which view was given a camera and drops the camera state, so the entry shows the view
// number but not where the camera stands.
class RecordingCinematics : public zyn::CinematicLayer {
 public:
  void SetViewCamera(int view, const zyn::CameraState&) override {
    Record("view camera " + std::to_string(view));
  }
  void LateStep() override { Record("cinematic late"); }
};

// Adds log entries to CountingGameRender for the frame's set-up and update. The two arguments of
// Update are dropped.
class RecordingRender : public CountingGameRender {
 public:
  void Update(float, float) override { Record("render update"); }
  void SetUpFrame() override { Record("frame set-up"); }
};

class RecordingRenderGlue : public zyn::RenderGlue {
 public:
  // The length is kept apart from the log, so a test can check the frame length a reset was given
  // without a float in the expected list.
  void Reset(float seconds) override {
    Record("render glue reset");
    frameSeconds = seconds;
  }
  void ResetRenderOverrides() override { Record("render overrides reset"); }
  void CreateShaderLibrary() override { Record("shader library"); }
  void SetUpGameRender(zyn::GameRender&) override { Record("game render set-up"); }
  void CreateRenderOverrideHolder() override { Record("render overrides"); }
  void CreateVisionMode() override { Record("create vision mode"); }
  void FrameStep(float) override { Record("render glue"); }
  float frameSeconds = 0.0f;  ///< the frame length of the last reset
};

// Logs only Update and Reset. Enter and Exit do nothing and IsRunning stays false, so code that
// enters the mode and then asks for it still sees it off.
class RecordingVision : public zyn::VisionMode {
 public:
  void Update() override { Record("vision mode"); }
  void Create() override {}
  void Enter(zyn::Instance*, int32_t) override {}
  void Exit(zyn::Instance*) override {}
  void ExitImmediately() override {}
  void Tick(float) override {}
  void Reset() override { Record("vision mode reset"); }
  bool IsRunning() const override { return false; }
  void SetDarkness(bool) override {}
  bool GetHighlightWeight(const zyn::Vector3&, float*) const override { return false; }
};

// Logs menu state changes and passes them to KeptMenuStates, so the code under test can read back
// the states it opened or closed.
class RecordingMenuStates : public KeptMenuStates {
 public:
  void InputStep() override { Record("menu input"); }
  // The entry is written before the base update runs, so anything logged from within that update
  // comes after "menu states".
  void Update() override {
    Record("menu states");
    KeptMenuStates::Update();
  }
  // Logged whatever the base answers, so a refused push shows up too. Compare CloseState, which
  // logs only success.
  bool PushState(int32_t id, float blend) override {
    Record("push menu " + std::to_string(id));
    return KeptMenuStates::PushState(id, blend);
  }
  // The base has to run first, since its answer decides whether there is an entry. Closing a state
  // that is not open returns false and leaves the log as it was, so code may try to close several
  // menus without adding noise.
  bool CloseState(int32_t id) override {
    const bool open = KeptMenuStates::CloseState(id);
    if (open) Record("close menu " + std::to_string(id));
    return open;
  }
};

// Logs the menu manager's calls and answers its questions from the public fields below. Those
// fields change only when a test sets them, apart from endOfRound and the loading countdown.
class RecordingMenus : public QuietMenuManager {
 public:
  void IdleStep() override { Record("menu idle"); }
  void Initialise() override { Record("menu manager init"); }
  void CreateHud() override { Record("hud"); }
  void QueueResource(const char* name) override { Record(std::string("queue ") + name); }
  // Keeps the callback without running it, as the real screens would hold it until the player is
  // done. A test ends the round by calling it through endOfRound. The pointer is not owned here.
  void RoundEnded(zyn::CallbackBase0P<void>* callback) override {
    Record("round ended");
    endOfRound = callback;
  }
  // Drops the held callback so that a test cannot mistake the last round's callback for a new one.
  void RoundScreensClosed() override {
    Record("round screens closed");
    endOfRound = nullptr;
  }
  void FrontEndClosed() override { Record("front end closed"); }
  void ResetUnavailableLoadoutItems() override { Record("reset unavailable loadout items"); }
  void ResetStep() override { Record("menu reset"); }
  void CheckHudElements(int32_t player) override { Record("hud check " + std::to_string(player)); }
  void ReleaseMultiplayerData() override { Record("release multiplayer data"); }
  bool IsHudBusy(int32_t) const override { return hudBusy; }
  // Only the status screen can be present, and for any player number. Every other element is
  // reported missing, even while statusScreenUp is set.
  bool HasHudElement(int32_t, int32_t element) const override {
    return element == zyn::kHudElementStatusScreen && statusScreenUp;
  }
  bool IsNotificationShowing() const override { return notificationShowing; }
  void OpenInGameMenu(int32_t menu, int32_t player) override {
    Record("in-game menu " + std::to_string(menu) + " for " + std::to_string(player));
  }
  void CloseStatusMenu(int32_t) override { Record("close status menu"); }
  void ResetLevel(int32_t which) override { Record("menu level reset " + std::to_string(which)); }
  void ShowLoadingScreen() override { Record("show loading screen"); }
  void HideLoadingScreen() override { Record("hide loading screen"); }
  /// Ends the loading screen's hold through `endHold` after `loadingFramesUntilHoldEnds` updates.
  void UpdateLoadingScreen() override {
    Record("loading screen update");
    // With the count at 2 the first update only lowers it to 1; the second brings it to 0 and
    // calls endHold. Later updates find 0 and do nothing, so the hold is ended once. A count of 0
    // from the start never ends it.
    if (loadingFramesUntilHoldEnds > 0 && --loadingFramesUntilHoldEnds == 0) endHold();
  }
  void TellHud(const char* message) override { Record(std::string("hud ") + message); }
  // Returns the key itself, so messages built from localised text can be compared by key, without
  // language data.
  const char* LocalizeString(const char* key) override { return key; }

  zyn::CallbackBase0P<void>* endOfRound = nullptr;  ///< held while the round screens show
  bool hudBusy = false;
  bool statusScreenUp = false;
  bool notificationShowing = false;
  int loadingFramesUntilHoldEnds = 0;
  // Must be set whenever loadingFramesUntilHoldEnds is above 0, as the countdown calls it without
  // a null check.
  void (*endHold)() = nullptr;
};

// Logs layer changes with all three numbers, then passes them to QuietFlashManager. Layers 1, 0, 2
// log "flash layer 1 0 2".
class RecordingFlash : public QuietFlashManager {
 public:
  void SetLayerState(int32_t first, int32_t second, int32_t third) override {
    Record("flash layer " + std::to_string(first) + " " + std::to_string(second) + " " + std::to_string(third));
    QuietFlashManager::SetLayerState(first, second, third);
  }
  void Reset() override { Record("flash reset"); }
  void LoadStep() override { Record("flash load step"); }
};

/// A session in the states the tests name: offline up to 1, hosting above; it also takes the
/// shell's session requests (installed in both slots by the sets).
class RecordingNet : public QuietNetManager, public zyn::LeastNetSessionRequests {
 public:
  /// A state in which the game hosts a session.
  static constexpr uint16_t kHosting = 2;

  // The state number, the com layer's activity and the local role all come from sessionState, so
  // setting that one field keeps the three answers in agreement.
  uint16_t GetCurrentStateId() const override { return sessionState; }
  // A fixed time: it does not move between frames, so results that depend on session time are the
  // same on every run.
  uint64_t GetSessionTime() const override { return 777; }
  void RequestLeave() override { Record("net leave"); }
  void RunPendingLobbyJoin() override { Record("lobby join"); }
  void PreUpdate() override { Record("net pre"); }
  void PostUpdate() override { Record("net post"); }
  void Update() override { Record("net update"); }
  void ClearReplicatedObjects() override { Record("clear replicated objects"); }
  bool ConfirmsSession() override { return confirms; }
  void FinishLoadState() override { Record("session load state"); }
  /// Hosts a session (online) or leaves it (offline).
  void SetOnline(bool online) { sessionState = online ? kHosting : 0; }

  // 0 and 1 both count as offline, with no role; 2 and up make the com layer active and the local
  // role master. Set 1 directly to test an offline state other than 0.
  uint16_t sessionState = 0;
  // Set to false to test what the shell does when the session refuses. The question itself is not
  // logged.
  bool confirms = true;  ///< the session's answer to a confirmation

 protected:
  bool IsComLayerActive() const override { return sessionState > 1; }
  uint32_t GetLocalRole() const override {
    return sessionState > 1 ? Corvane::Session::kRoleMaster : Corvane::Session::kRoleNone;
  }
};

// Logs the rules update and leaves the rest to QuietGameRulesManager.
class RecordingRules : public QuietGameRulesManager {
 public:
  void Update() override { Record("game rules"); }
};

// Logs the update and the table set-up but keeps no table: GetAdaptation returns null for every
// index, and firing thresholds has no effect.
class RecordingAdaptation : public zyn::MultiplayerAdaptationManager {
 public:
  void Update() override { Record("adaptation"); }
  void SetupTable(const zyn::AdaptationTable*) override { Record("adaptation table"); }
  const uint8_t* GetAdaptation(uint8_t) override { return nullptr; }
  void FireThresholds(zyn::NetPlayerInfo&, int32_t, int32_t) override {}
  void FireByKey(zyn::NetPlayerInfo&, uint32_t) override {}
};

// Logs the NPC layer's frame and reset steps without any NPCs.
class RecordingNpcs : public QuietNpcLayer {
 public:
  // Both the phase's name and number are logged, so a mark with the right name but the wrong
  // number fails the comparison.
  void MarkPhase(const char* name, int32_t phase) override {
    Record(std::string("phase ") + name + " " + std::to_string(phase));
  }
  void LocomotionStep(float) override { Record("locomotion"); }
  void CorpseSenseStep() override { Record("corpse sense"); }
  void ResetCounters() override { Record("npc counters"); }
  void Reset() override { Record("npc reset"); }
};

/// Keeps the module registration it was handed; registers nothing, having no middleware.
class RecordingAI : public zyn::AIMiddleware {
 public:
  void StartEngineSide(zyn::AITypeRegistration registerTypes) override {
    Record("ai start");
    // The registration function is stored and not called, so no AI types get registered by
    // starting this layer. A test can call it or just check that it is set.
    registration = registerTypes;
  }
  void FinishStart() override { Record("ai finish"); }
  void Step(float) override { Record("ai middleware"); }
  // Resets the caller's handle on each query, so an area left in it from before cannot pass for an
  // answer. The position is not looked at.
  void GetNavAreaAtPosition(bfx::AreaHandle* out, const zyn::Vector3&, uint32_t, float) override { out->Reset(); }

  zyn::AITypeRegistration registration = nullptr;
};

// Logs the gameplay layer's resets, its post-load step and the water volume update. The three
// resets have different entries, since a level change has to call them at different points.
class RecordingGameplay : public QuietGameplayLayer {
 public:
  void UpdateWaterVolumes(float) override { Record("water volumes"); }
  void ResetLevelState() override { Record("gameplay level state"); }
  void ResetInteractComponents() override { Record("interact"); }
  void Reset() override { Record("gameplay reset"); }
  void PostLoadStep() override { Record("gameplay post-load"); }
};

// Logs the steps that act on players across frames and level loads. No player data is saved, so
// "keep players" followed by "restore player infos" shows the order but not that any state
// survived.
class RecordingPlayers : public QuietPlayerLevelSteps {
 public:
  void Update() override { Record("player info update"); }
  void StreamStep() override { Record("player list stream"); }
  void ResetPerPlayerState() override { Record("reset per-player state"); }
  void ResetPlayerList() override { Record("player list"); }
  void Reset() override { Record("player infos"); }
  void Restore() override { Record("restore player infos"); }
  void Step() override { Record("players step"); }
  void ResetSpawnState() override { Record("spawn reset"); }
  void PlaceFromSavedData() override { Record("place players"); }
  void KeepStateAcrossLoad() override { Record("keep players"); }
  // The two sizes are not logged or kept, so the entry proves only that the step ran.
  void ShrinkSideArrays(uint32_t, uint32_t) override { Record("shrink arrays"); }
  void ResetRegions() override { Record("regions"); }
};

// Logs updates and resets, and otherwise behaves as a mission without objectives: no current
// objective, a count of 0 and null lookups. The save size is 0 and ReadSave returns false, so
// objectives add nothing to a save.
class RecordingObjectives : public zyn::MissionObjectiveManager {
 public:
  void Update() override { Record("objectives"); }
  void Reset() override { Record("objectives reset"); }
  void ResetLevelData() override { Record("objective level data"); }
  void Release() override { Record("release objectives"); }
  void CreateFromGameRules(const zyn::GameRulesObjectives&) override {}
  void PostLoadStep() override { Record("objectives post-load"); }
  bool HasCurrentObjective() override { return false; }
  int32_t CurrentObjectiveState() override { return 0; }
  uint32_t SubObjectiveCount() override { return 0; }
  int32_t SubObjectiveState(uint32_t) override { return 0; }
  zyn::Vector3 SubObjectiveWorldPosition(uint32_t) override { return {}; }
  zyn::MissionObjective* CurrentObjective() override { return nullptr; }
  zyn::MissionObjective* FindObjective(uint32_t) override { return nullptr; }
  uint32_t GetSaveSize() override { return 0; }
  void WriteSave(uint8_t*, uint32_t) override {}
  bool ReadSave(const uint8_t*, uint32_t) override { return false; }
  zyn::ObjectiveTally Tally() override { return {}; }
};

class RecordingCamps : public zyn::BaseCampRegistry {
 public:
  // Keeps a copy of the table in `built`, so a test can check which camps were asked for. Building
  // creates no entries: FindEntry still returns null.
  void Build(zyn::CampTable table) override {
    Record("build camps");
    built = table;
  }
  void Clear() override { Record("release camps"); }
  void ResetStates() override { Record("camps"); }
  const zyn::CampRecord* FindCampRecordByNumber(int32_t) override { return nullptr; }
  zyn::BaseCampEntry* FindEntry(uint32_t) override { return nullptr; }
  uint32_t EntryCount() override { return entryCount; }
  uint32_t CurrentBaseCamp() override { return 0; }
  void SetCurrentBaseCamp(uint32_t) override {}
  uint32_t ForwardBaseCamp() override { return 0; }
  void SetForwardBaseCamp(uint32_t) override {}
  uint32_t GetSavedSize() override { return 0; }
  void Save(uint8_t*, uint32_t) override {}
  bool Load(const uint8_t*, uint32_t) override { return false; }
  zyn::CampTable built;
  // Neither Build nor Clear changes this count. To have a load find an empty registry, a test sets
  // it to 0, and it remains 0 after the build.
  uint32_t entryCount = 1;  ///< a built registry: a level load does not build it again
};

// Logs the last-man-standing check and the clearing of definitions. There are no entries, every
// action counts as disabled and all counts are 0.
class RecordingNoticeableActions : public zyn::NoticeableActionManager {
 public:
  // Leaves no entry of its own; the time appears in the next check. After a time of 500 the check
  // logs "last man standing at 500", and if the time was not set first it logs 0, so one entry
  // shows both the value and the order.
  void SetCurrentTime(uint32_t milliseconds) override { currentTimeMs = milliseconds; }
  void CheckLastManStanding() override { Record("last man standing at " + std::to_string(currentTimeMs)); }
  void ClearDefinitions() override { Record("clear action definitions"); }
  bool FindEntry(uint16_t, uint32_t, zyn::NoticeableActionEntry*) override { return false; }
  bool IsEnabled(const zyn::Player&, uint32_t) override { return false; }
  int32_t GetCount(const zyn::Player&, uint32_t) override { return 0; }
  void SetEnabled(zyn::Player&, uint32_t, bool) override {}
  void Reset(zyn::Player&, uint32_t) override {}
  uint32_t currentTimeMs = 0;
};

// Logs the per-frame update and the streaming step. Graphs are never created: both create calls
// return null, so callers have to cope with having no graph, and the queue and destroy calls have
// nothing to act on.
class RecordingActionGraphs : public zyn::ActionGraphManager {
 public:
  void Update() override { Record("action graphs"); }
  // The flag is dropped, so calls with true and with false look the same in the log.
  void ProcessUnitRequests(bool) override { Record("action graph stream"); }
  void QueueUnitLoad(uint16_t) override {}
  void QueueUnitUnload(uint16_t) override {}
  void DestroyAllGraphs() override {}
  zyn::ActionGraphInstance* CreateUnitGraph(const zyn::GraphDataRef&, int32_t) override { return nullptr; }
  zyn::ActionGraphInstance* CreateGraph(const zyn::GraphDataRef&, uint32_t, int32_t, uint32_t) override {
    return nullptr;
  }
  void RunGraphOnce(const zyn::GraphDataRef&, int32_t, uint32_t) override {}
  void OnInstanceBorn(uint32_t, zyn::Instance&) override {}
  void OnInstanceRemoved(uint32_t, zyn::Instance&) override {}
  void DestroyGraph(zyn::ActionGraphInstance*) override {}
  void DestroyGraphsOfInstance(zyn::Instance&) override {}
  void ShiftOrigin(const float*) override {}
  zyn::ActionGraphTotals Totals() const override { return {}; }
  void SendInstanceOutput(const zyn::Instance*, const char*, const zyn::AGValue&) override {}
  void HoldInstanceOutputs(const zyn::Instance*) override {}
};

/// Records every component pass as "<component>" or "<component> <pass>".
class RecordingComponents : public zyn::ComponentUpdater {
 public:
  // Logs the pass in place of running it, so no component's own update happens. Slot, step and
  // context are ignored, which lets two arrays of the same name give equal entries.
  void UpdateComponent(zyn::ComponentArrayBase& array, uint16_t slot, zyn::ComponentPass pass, float step,
                       void* context) override;
};

// Logs the script system's set-up steps so their order can be checked. Nothing is created, and the
// bank data passed in is not read.
class RecordingScriptLayer : public zyn::ScriptLayer {
 public:
  void CreateSingletons() override { Record("script singletons"); }
  void CreateLayerList() override { Record("script layer list"); }
  void RegisterNativeScriptTypes() override { Record("native script types"); }
  void CreateGlobalObjectList() override { Record("script global objects"); }
  void CreateGeneralBankScriptObject(const uint8_t*, uint32_t) override { Record("bank script object"); }
};

// Logs the script manager's update, destroy queue and load steps. No script runs, so the queue
// step has nothing to destroy.
class RecordingScripts : public QuietScriptManager {
 public:
  void Update(float) override { Record("scripts"); }
  void ProcessDestroyQueue() override { Record("script destroy queue"); }
  void DetachAllThreads() override { Record("detach script threads"); }
  void ReinitialiseAll() override { Record("reinitialise scripts"); }
  void OnEndOfLoad() override { Record("end of load"); }
};

/// A collector whose full collections free 10 objects at a time down to `settledAt`.
class RecordingCollector : public QuietGarbageCollector {
 public:
  void FullCollect() override {
    Record("gc full");
    // With 30 objects settling at 10, two collections give 20 and 10, and a third frees nothing.
    // That lets code that collects until the count stops falling come to an end. A gap that is no
    // multiple of 10 ends below the mark: 25 goes to 15, then 5.
    if (objects > settledAt) objects -= 10;
  }
  void StartCollection() override { Record("gc begin"); }
  // Logs the budget but frees nothing; only FullCollect lowers the count.
  void Step(int32_t budget) override { Record("gc step " + std::to_string(budget)); }
  int32_t GetLiveCount() const override { return objects; }
  // Left at 0 along with settledAt, the count never changes and a full collection is only logged.
  int32_t objects = 0;
  int32_t settledAt = 0;
};

class RecordingMovies : public QuietMovieLayer {
 public:
  void PlayQueued() override { Record("movies"); }
  bool IsPlaying() const override { return busy; }
  // Set by the test alone: "movies" in the log does not make a movie count as playing, and nothing
  // here ends one.
  bool busy = false;
};

// Logs the online layer's start and updates, and reports no sign-in changes and no need for a
// listener.
class RecordingOnline : public zyn::OLAPI {
 public:
  RecordingOnline() : zyn::OLAPI(nullptr) {}
  bool WantsSigninListener() override { return false; }
  void OnSigninListenerStopped() override {}
  bool ConsumeSigninChange() override { return false; }
  // Returns false, so the code under test goes on as it does when online initialisation gives that
  // answer. The attempt is still logged.
  bool Initialise() override {
    Record("online initialise");
    return false;
  }
  void Update() override { Record("online"); }
  // Writes an empty string whatever the source holds, so the destination needs room for at least
  // one character.
  void CopyUserText(const char*, char* destination) override { destination[0] = '\0'; }
};

// Logs chat updates, clears and added lines. It never claims typed text, so key input is not held
// back for chat.
class RecordingTextChat : public zyn::TextChatDisplayManager {
 public:
  void Update() override { Record("text chat"); }
  void Clear() override { Record("text chat cleared"); }
  bool IsTakingTypedText() override { return false; }
  // Only the fact that a line was added is logged, not its sender or text.
  void AddChatLine(const char*, const char*, bool) override { Record("chat line"); }
  void OnMouseEvent(const char*, const flashkit::Value*, uint32_t) override {}
};

class RecordingNotifications : public zyn::NotificationDisplayManagerBase {
 public:
  void Update() override { Record("notifications"); }
};

// Logs the user update and reports nobody signed in and connected, even when a test names an
// active user.
class RecordingUsers : public zyn::UserManager {
 public:
  void Update() override { Record("user manager"); }
  bool IsSignedInAndConnected() const override { return false; }
  uint8_t ActiveUser() const override { return activeUser; }
  // Starts as "no active user"; a test sets it to act as if a user had been chosen.
  uint8_t activeUser = zyn::kNoActiveUser;
};

// Logs game flow events with their unit id, so an event for unit 12 reads "game flow event 12".
class RecordingNotifier : public QuietGameNotifier {
 public:
  void OnGameFlowEvent(int32_t unitId) override { Record("game flow event " + std::to_string(unitId)); }
};

// Replaces the window system and the clock's sleep for the shell. The test controls quitting,
// background state and the settings dialog through the fields at the end.
class RecordingPlatform : public zyn::ShellPlatform {
 public:
  // Returns true once a quit has been posted and on every later pump, since quitPosted is not
  // cleared here. A test that runs the loop again with this recorder resets it first.
  bool PumpMessages() override {
    Record("pump messages");
    return quitPosted;
  }
  void PostQuit() override { quitPosted = true; }
  void RunStoreCallbacks() override { Record("store callbacks"); }
  bool IsInBackground() override { return inBackground; }
  // Returns at once and logs the length asked for, so waiting code runs at full speed and its
  // waits can still be checked.
  void SleepMs(uint32_t milliseconds) override { Record("sleep " + std::to_string(milliseconds)); }
  void ShowWindow(bool shown) override { Record(shown ? "show window" : "hide window"); }
  void ShowMessage(const char* caption, const char* text) override {
    Record(std::string("message ") + caption + ": " + text);
  }
  bool EditGraphicsSettings(zyn::GraphicsSettings*) override {
    Record("settings dialog");
    // The test for an empty list comes first because front() on an empty vector is undefined.
    // Answers are used up from the front: {true, false} confirms the first dialog and cancels the
    // second, and any further dialog is cancelled too. The settings passed in are not changed.
    const bool confirmed = !dialogAnswers.empty() && dialogAnswers.front();
    if (!dialogAnswers.empty()) dialogAnswers.erase(dialogAnswers.begin());
    return confirmed;
  }
  bool inBackground = false;
  bool quitPosted = false;          ///< a posted quit, seen by the next pump
  std::vector<bool> dialogAnswers;  ///< the settings dialog's next answers (cancel when none)
};

// A callback to hand to the update loop; its entry shows where in the frame the loop runs its
// callbacks.
class RecordingCallback : public zyn::UpdateLoopCallback {
 public:
  void Update() override { Record("update-loop callback"); }
};

/// Unit files in which every unit exists (the default) or only the listed ones, each with
/// its index + 10 as id. A requested unit arrives at once, linked to every other listed unit
/// (any unit, with no list, gets the next id from 1 and no links).
class RecordingUnitFiles : public zyn::StreamUnitFiles, public zyn::UnitFileRequests {
 public:
  // True for any name while the list is empty, as Find then returns 1. With a list, the name must
  // match an entry, ignoring case.
  bool UnitFileExists(const char* name) override { return Find(name) >= 0; }
  // A request by name alone does nothing: no unit arrives and nothing is logged. Units come only
  // through the slot request below.
  void RequestUnitFile(const char*, int) override {}
  void RequestUnitFile(zyn::StreamUnit& slot, zyn::StreamUnit* requester, zyn::UnitFileCompletion completion) override;
  /// The unit's id: 1 for any unit while `names` is empty, else its index + 10 or -1.
  int32_t Find(const char* name) const;
  // The order matters, as ids follow from the index: in {a, b} b has id 11. Fill the list before
  // the first request and then leave it alone, or units that have arrived carry ids that no longer
  // match.
  std::vector<std::string> names;

 private:
  // Owns the data of every unit that arrived and frees none before the recorder is destroyed, so
  // the recorder must outlive the use of its units. Holding them by pointer keeps each layout
  // object in place when the vector grows. Its length also numbers the units when there is no
  // list.
  std::vector<std::unique_ptr<PlacedLayout>> arrived_;
};

}  // namespace test
