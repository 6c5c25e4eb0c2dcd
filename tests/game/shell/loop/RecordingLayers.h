/*
 * Puts recorders in place of the engine's and shell's services, all writing to a single
 * process-wide log. An override appends its short name, sometimes with an argument, and some
 * overrides also run the base class's version so that its effect is kept. Answers the loop asks
 * for come from plain fields, such as `sessionState` or `inBackground`, which a test sets
 * beforehand. RecordingLayers owns a set of recorders and installs them through setters and scoped
 * services, while RecordingPlatform and RecordingCallback are created apart from it. A test runs a
 * step and then calls TakeCalls, which also empties the log for the next step.
 */
#pragma once
// Recording versions of the layers the main loop drives: each call is appended to one
// log by a short name, so a test can compare a frame with the order the loop must keep.

#include <string>
#include <vector>

#include "bfx/AIMiddleware.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "engine/script/ScriptLayer.h"
#include "engine/sound/SoundLayer.h"
#include "engine/world/StreamUnit.h"
#include "engine/world/WorldLayer.h"
#include "game/net/NetManager.h"
#include "game/physics/VN9MultibodyClient.h"
#include "game/render/RenderGlue.h"
#include "game/shell/shell/PCGameShell.h"
#include "game/shell/startup/Benchmark.h"
#include "game/ui/FlashManager.h"
#include "game/ui/MenuLayer.h"
#include "online/OLAPI.h"
#include "online/UserManagerPC.h"
#include "tests/support/QuietServices.h"

namespace looptest {

/// The calls so far.
std::vector<std::string>& Calls();
void Record(const std::string& call);
/// Takes the calls so far and starts a new list.
std::vector<std::string> TakeCalls();
/// Forgets the object model and the benchmark, which the game sets up once per process,
/// so that each game start of a test starts afresh.
void ForgetOncePerProcessState();

// Start, Pause and Resume drop their argument, so the log shows that they were called but not with
// what value.
class RecordingSound : public zyn::SoundLayer {
 public:
  void Start(uint32_t) override { Record("sound start"); }
  void ApplyGlobalSettings() override { Record("sound settings"); }
  void UpdateSoundStreams(float t) override {
    lastStreamStep = t;
    Record("sound streams");
  }
  void UpdateSound(float) override { Record("sound"); }
  void Pause(uint32_t) override { Record("sound pause"); }
  void Resume(uint32_t) override { Record("sound resume"); }
  void IdleUpdate() override { Record("sound idle"); }
  // The step of the latest stream update. The negative start value shows that no update has come
  // yet, as long as real steps are not negative.
  float lastStreamStep = -1.0f;
};

class RecordingWorld : public zyn::WorldLayer {
 public:
  void BeginDisplayFrame() override { Record("begin display frame"); }
  void EndDisplayFrame() override { Record("end display frame"); }
  void UpdateWorldInstances() override { Record("world instances"); }
  bool PumpResourceLoading() override {
    Record("pump resources");
    return false;
  }
  // The holder's current name becomes part of the entry, so a test can tell which runnable was
  // asked for. Nothing is loaded.
  void LoadRunnable(zyn::RunnableHolder& holder) override { Record(std::string("load runnable ") + holder.currentName); }
  const char* GetRunnableUnitName(const zyn::RunnableHolder&) const override { return runnableUnit; }
  void LoadObjListFile(bool) override { Record("object list"); }
  void CreatePendingListHead() override { Record("world pending list"); }
  void CreateUnitActivationManager() override { Record("unit activation"); }
  void ReserveStreamSlots() override { Record("stream slots"); }
  void CreateSceneObjects() override { Record("scene objects"); }
  void RegisterStreamingCallback() override { Record("streaming callback"); }
  void SizePerUnitRecords(const uint8_t*, uint32_t) override { Record("per-unit records"); }
  // The call is logged and then passed on to the base class, so the order can be checked without
  // losing the lookups the base class is given. The hook setter below works the same way.
  void SetInstanceLookups(zyn::InstanceByNameLookup byName, zyn::PlayerInstanceLookup player) override {
    Record("instance lookups");
    WorldLayer::SetInstanceLookups(byName, player);
  }
  void SetLevelStartMarkerHook(zyn::LevelStartMarkerHook hook) override {
    Record("level-start hook");
    WorldLayer::SetLevelStartMarkerHook(hook);
  }
  // A plain pointer that is handed out as it is: the text a test sets here must outlive the calls
  // that read it.
  const char* runnableUnit = "";  ///< the unit the loaded runnable names
};

class RecordingScriptLayer : public zyn::ScriptLayer {
 public:
  void CreateSingletons() override { Record("script singletons"); }
  void CreateLayerList() override { Record("script layer list"); }
  void RegisterNativeScriptTypes() override { Record("native script types"); }
  void CreateGlobalObjectList() override { Record("script global objects"); }
  void CreateGeneralBankScriptObject(const uint8_t*, uint32_t) override { Record("bank script object"); }
};

class RecordingAnimation : public zyn::AnimationSystem {
 public:
  void SetUp() override { Record("animation set-up"); }
  void InstallEndOfFrameHook() override { Record("animation hook"); }
};

class RecordingRenderGlue : public zyn::RenderGlue {
 public:
  // Logged before the base class runs, so anything recorded during the base reset comes after this
  // entry.
  void Reset(float frameSeconds) override {
    Record("render glue reset");
    RenderGlue::Reset(frameSeconds);
  }
  void CreateShaderLibrary() override { Record("shader library"); }
  void SetUpGameRender(zyn::GameRender&) override { Record("game render set-up"); }
  void CreateRenderOverrideHolder() override { Record("render overrides"); }
  void CreateVisionMode() override { Record("vision mode"); }
};

class RecordingMultibody : public zyn::VN9MultibodyClient {
 public:
  void Initialise() override { Record("multibody initialise"); }
  void OnInitialised() override { Record("multibody initialised"); }
};

class RecordingAI : public zyn::AIMiddleware {
 public:
  // Passes the type registration on to the base class; logging alone would drop it.
  void StartEngineSide(zyn::AITypeRegistration registerTypes) override {
    Record("ai start");
    AIMiddleware::StartEngineSide(registerTypes);
  }
  void FinishStart() override { Record("ai finish"); }
};

class RecordingOnline : public zyn::OLAPI {
 public:
  // The identity itself is not in the entry, but the base class still receives it.
  void TakeIdentity(const zyn::ProductIdentity& identity) override {
    Record("online identity");
    OLAPI::TakeIdentity(identity);
  }
  void Start() override { Record("online start"); }
};

class RecordingScripts : public ::test::QuietScriptManager {
 public:
  void Update(float) override { Record("scripts"); }
  void ProcessDestroyQueue() override { Record("script destroy queue"); }
};

class RecordingCollector : public ::test::QuietGarbageCollector {
 public:
  void FullCollect() override { Record("gc full"); }
  void StartCollection() override { Record("gc begin"); }
  // The budget is part of the entry, so a budget of 5 reads "gc step 5" and a changed budget fails
  // a comparison of the log.
  void Step(int32_t budget) override { Record("gc step " + std::to_string(budget)); }
  int32_t GetLiveCount() const override { return objects; }
  // Returned as the live count. A test sets it to steer decisions that depend on the number of
  // objects; the collection calls above leave it unchanged.
  int32_t objects = 0;
};

// Keeps real menu states through its base class and logs the changes, so code that asks which
// menus are open still gets an answer that fits the pushes and closes before it.
class RecordingMenuStates : public ::test::KeptMenuStates {
 public:
  void Update() override {
    Record("menu states");
    KeptMenuStates::Update();
  }
  void PushState(int32_t id, float blend) override {
    Record("push menu " + std::to_string(id));
    KeptMenuStates::PushState(id, blend);
  }
  bool CloseState(int32_t id) override {
    // Closes first, because the result decides whether there is an entry: closing a state that is
    // not open returns false and leaves the log as it was.
    const bool open = KeptMenuStates::CloseState(id);
    if (open) Record("close menu " + std::to_string(id));
    return open;
  }
};

class RecordingMenus : public ::test::QuietMenuManager {
 public:
  void IdleStep() override { Record("menu idle"); }
  void Initialise() override { Record("menu manager init"); }
  void CreateHud() override { Record("hud"); }
  void QueueResource(const char* name) override { Record(std::string("queue ") + name); }
  // The callback is kept and not run, so the test chooses when the round screens finish. The
  // pointer is borrowed, and RoundScreensClosed drops it without deleting it.
  void RoundEnded(zyn::CallbackBase0P<void>* callback) override {
    Record("round ended");
    endOfRound = callback;
  }
  void RoundScreensClosed() override {
    Record("round screens closed");
    endOfRound = nullptr;
  }
  void FrontEndClosed() override { Record("front end closed"); }
  zyn::CallbackBase0P<void>* endOfRound = nullptr;  ///< held while the round screens show
};

class RecordingFlash : public ::test::QuietFlashManager {
 public:
  void SetLayerState(int32_t first, int32_t second, int32_t third) override {
    // All three values go into the entry in call order, so SetLayerState(1, 0, 2) reads "flash
    // layer 1 0 2".
    Record("flash layer " + std::to_string(first) + " " + std::to_string(second) + " " + std::to_string(third));
    QuietFlashManager::SetLayerState(first, second, third);
  }
};

class RecordingTextChat : public zyn::TextChatDisplayManager {
 public:
  void Update() override { Record("text chat"); }
};

class RecordingNotifications : public zyn::NotificationDisplayManagerBase {
 public:
  void Update() override { Record("notifications"); }
};

// One number decides the role: with `sessionState` 0 or 1 the manager is offline and no host, and
// from 2 upwards it is online and the host. A value of 6 therefore gives a hosted session. A
// client in somebody else's session cannot be set up with this recorder.
class RecordingNet : public ::test::QuietNetManager {
 public:
  uint16_t SessionState() const override { return sessionState; }
  bool IsOffline() const override { return sessionState <= 1; }
  bool IsHost() const override { return sessionState > 1; }
  // Only logs the request. `sessionState` stays as it is, so the session still looks active on the
  // next frame unless the test changes it.
  void RequestLeave() override { Record("net leave"); }
  void RunPendingLobbyJoin() override { Record("lobby join"); }
  void PreUpdate() override { Record("net pre"); }
  void PostUpdate() override { Record("net post"); }
  void Update() override { Record("net update"); }
  uint16_t sessionState = 0;
};

// The user is never signed in and connected, whatever `activeUser` holds, so a test can name an
// active user without bringing in online behaviour.
class RecordingUsers : public zyn::UserManagerPC {
 public:
  void Update() override { Record("user manager"); }
  bool IsSignedInAndConnected() const override { return false; }
  uint8_t ActiveUser() const override { return activeUser; }
  uint8_t activeUser = zyn::kNoActiveUser;
};

class RecordingMovies : public ::test::QuietMovieLayer {
 public:
  void PlayQueued() override { Record("movies"); }
};

// Stands in for the window system without opening a window, showing a dialog or waiting.
class RecordingPlatform : public zyn::ShellPlatform {
 public:
  bool PumpMessages() override {
    Record("pump messages");
    // The flag is read and not cleared, so once a quit is posted each later pump reports it again.
    return quitPosted;
  }
  // Leaves no entry in the log; the quit shows in the result of the next pump.
  void PostQuit() override { quitPosted = true; }
  void RunStoreCallbacks() override { Record("store callbacks"); }
  bool IsInBackground() override { return inBackground; }
  // Returns at once, so a loop that sleeps in the background costs a test no time, and the length
  // asked for can be checked from the entry.
  void SleepMs(uint32_t milliseconds) override { Record("sleep " + std::to_string(milliseconds)); }
  void ShowWindow(bool shown) override { Record(shown ? "show window" : "hide window"); }
  void ShowMessage(const char* caption, const char* text) override {
    Record(std::string("message ") + caption + ": " + text);
  }
  bool EditGraphicsSettings(zyn::GraphicsSettings*) override {
    Record("settings dialog");
    // Answers are used up from the front. With {false, true} the first dialog cancels, the second
    // confirms and a third cancels because the list is empty. The settings passed in are not
    // touched, so confirming changes nothing in them.
    const bool confirmed = !dialogAnswers.empty() && dialogAnswers.front();
    if (!dialogAnswers.empty()) dialogAnswers.erase(dialogAnswers.begin());
    return confirmed;
  }
  bool inBackground = false;
  bool quitPosted = false;          ///< a posted quit, seen by the next pump
  std::vector<bool> dialogAnswers;  ///< the settings dialog's next answers (cancel when none)
};

class RecordingCallback : public zyn::UpdateLoopCallback {
 public:
  void Update() override { Record("update-loop callback"); }
};

/// Unit files in which every unit exists.
class AnyUnitFiles : public zyn::StreamUnitFiles {
 public:
  bool UnitFileExists(const char*) override { return true; }
  // Requests are dropped without an entry, so unit streaming does not appear in the compared call
  // lists.
  void RequestUnitFile(const char*, int) override {}
  int32_t LoadLevelUnitFile(const char*) override { return 1; }
};

/// Installs every recording layer for its lifetime.
class RecordingLayers {
 public:
  RecordingLayers();
  ~RecordingLayers();

  // The recorders stand before the scoped services below. Members are destroyed in reverse order,
  // so each service is taken out of its slot while its recorder still exists; moving a recorder
  // below its service would break that.
  RecordingSound sound;
  RecordingWorld world;
  RecordingScripts scripts;
  RecordingCollector collector;
  RecordingMenuStates menuStates;
  RecordingMenus menus;
  RecordingTextChat textChat;
  RecordingNotifications notifications;
  RecordingNet net;
  RecordingUsers users;
  RecordingMovies movies;
  RecordingFlash flash;
  AnyUnitFiles units;
  RecordingScriptLayer scriptLayer;
  RecordingAnimation animation;
  RecordingRenderGlue renderGlue;
  RecordingMultibody multibody;
  RecordingAI ai;
  RecordingOnline online;

  // From here on each member holds a recorder in a global slot for as long as this object lives,
  // so two RecordingLayers should not overlap in ways other than strict nesting.
  zyn::ScopedService<zyn::ScriptManager> useScripts{zyn::ScriptManagerSlot(), scripts};
  zyn::ScopedService<zyn::GarbageCollector> useCollector{zyn::GarbageCollectorSlot(), collector};
  zyn::ScopedService<zyn::MovieLayer> useMovies{zyn::MovieLayerSlot(), movies};
  zyn::ScopedService<zyn::StreamUnitFiles> useUnits{zyn::StreamUnitFilesSlot(), units};
  zyn::ScopedService<zyn::UiMenuStateManager> useMenuStates{zyn::UiMenuStateManagerSlot(), menuStates};
  zyn::ScopedService<zyn::MenuManager> useMenus{zyn::MenuManagerSlot(), menus};
  zyn::ScopedService<zyn::TextChatDisplayManager> useTextChat{zyn::TextChatDisplayManagerSlot(), textChat};
  zyn::ScopedService<zyn::NetManager> useNet{zyn::NetManagerSlot(), net};
  zyn::ScopedService<zyn::UserManagerPC> useUsers{zyn::UserManagerPCSlot(), users};
  zyn::ScopedService<zyn::FlashManager> useFlash{zyn::FlashManagerSlot(), flash};
  // A game start installs the game's benchmark services; the ones before come back after.
  zyn::ScopedService<zyn::BenchmarkServices> keepBenchmarkServices{zyn::BenchmarkServicesSlot(),
                                                                   zyn::BenchmarkServicesSlot().Get()};
};

}  // namespace looptest
