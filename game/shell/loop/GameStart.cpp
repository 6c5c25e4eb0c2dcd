#include "game/shell/actiongraph/GameActionGraphHooks.h"
#include "game/shell/loop/GameStart.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/graph/AnimGraphLoadCheck.h"
#include "engine/anim/layered/channels/AnimSetLoadCheck.h"
#include "engine/cinematic/CinematicHandler.h"
#include "engine/cinematic/MovieLayer.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/log/Log.h"
#include "engine/core/notify/ErrorManager.h"
#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "engine/core/random/RuntimeRand.h"
#include "engine/file/FileSystem.h"
#include "engine/file/FileSystemStack.h"
#include "engine/instance/objects/ObjectSection.h"
#include "engine/fx/EffectsLayer.h"
#include "engine/fx/process/WorldEffectsLayer.h"
#include "engine/fx/spawn/EffectsSystem.h"
#include "engine/fx/spawn/NpcImpactEffects.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/navigation/AIMiddleware.h"
#include "engine/navigation/glue/GluePlannerObstacles.h"
#include "engine/physics/DebugMenuRoot.h"
#include "engine/physics/UpdatableRegistry.h"
#include "engine/render/text/DebugText.h"
#include "engine/sound/ImpactSoundPlayer.h"
#include "engine/world/WorldScene.h"
#include "engine/resource/AnimationTable.h"
#include "engine/resource/ResolveLoader.h"
#include "engine/script/ScriptLayer.h"
#include "engine/script/types/ScriptRegistry.h"
#include "engine/script/types/SymbolFile.h"
#include "engine/sound/SoundLayer.h"
#include "engine/spline/SplineInstanceParts.h"
#include "engine/world/WorldLayer.h"
#include "game/actiongraph/BenchmarkControl.h"
#include "game/components/DynObj.h"
#include "game/components/GameplayLayer.h"
#include "game/components/MonitorDrawable.h"
#include "game/components/anim/GameBlendTypes.h"
#include "game/components/families/uber/UberObjectSection_VN8.h"
#include "game/net/session/NetSessionQueries.h"
#include "game/npc/NpcLayer.h"
#include "game/physics/GamePhysicsServices.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "game/player/PlayerHooks.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/player/records/PlayerLevelLog.h"
#include "game/player/records/PlayerLevelSteps.h"
#include "game/player/regions/RegionManager.h"
#include "game/player/services/InstancePlayerAnimation.h"
#include "game/player/services/PlayerSpawnService.h"
#include "game/render/GameRender.h"
#include "game/render/RenderGlue.h"
#include "game/render/lights/CoLightingRenderer.h"
#include "game/render/ropes/GameRopeScene.h"
#include "game/render/world/GameTerrainCallback.h"
#include "game/render/world/ReflectiveInstanceSurfaces.h"
#include "game/render/screen/DynamicLightRig.h"
#include "game/shell/camera/GameCameraServices.h"
#include "game/shell/camera/PlayerControlStateView.h"
#include "game/shell/data/DataReloads.h"
#include "game/shell/data/FlashUiBank.h"
#include "game/shell/data/GeneralBank.h"
#include "game/shell/data/GlobalBanks.h"
#include "game/shell/data/GameFlowData.h"
#include "game/shell/data/GlobalGameFlow.h"
#include "game/shell/data/MultiplayerItemLoad.h"
#include "game/shell/data/ProgressionIndex.h"
#include "game/shell/data/SampleAnimatedObject.h"
#include "game/shell/data/SampleLayeredObject.h"
#include "game/shell/data/VariableSymbols.h"
#include "game/shell/frame/GameFrame.h"
#include "game/shell/input/GamePlayerFrameShell.h"
#include "game/shell/input/Input.h"
#include "game/shell/input/PadEffectRumble.h"
#include "game/shell/input/PadShockFile.h"
#include "game/shell/level/GameUnitStreaming.h"
#include "game/shell/level/GameWorldScene.h"
#include "game/shell/level/LevelUnitFiles.h"
#include "game/shell/level/ObjectiveSaves.h"
#include "game/shell/level/PlayerInfoSaves.h"
#include "game/shell/level/PlayerSpawnShell.h"
#include "game/shell/level/RegionSaves.h"
#include "game/shell/level/UnitActivationSaves.h"
#include "game/shell/loop/DataRoot.h"
#include "game/shell/loop/GameBenchmarkServices.h"
#include "game/shell/loop/GameCinematicHost.h"
#include "game/shell/loop/GameFileLayers.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/loop/GameExtrasServices.h"
#include "game/shell/loop/GameFrontEndServices.h"
#include "game/shell/loop/GameNetShellServices.h"
#include "game/shell/loop/GameSkillScreenServices.h"
#include "game/shell/loop/GameWorldMapServices.h"
#include "game/shell/loop/GameMovieHost.h"
#include "game/shell/loop/GameNetwork.h"
#include "game/shell/loop/GameOnline.h"
#include "game/shell/loop/GameRenderServices.h"
#include "game/shell/loop/GameProfileServices.h"
#include "game/shell/loop/GameProgressionServices.h"
#include "game/shell/loop/GameSaveServices.h"
#include "game/shell/loop/GameUiServices.h"
#include "game/shell/loop/GameUpdateCallbacks.h"
#include "game/shell/loop/ProfileLog.h"
#include "game/shell/loop/NotificationDialogShellHost.h"
#include "game/shell/loop/TextChatShellHost.h"
#include "game/shell/notifier/VNGameNotifier.h"
#include "game/shell/objectmodel/InitInstanceSystem.h"
#include "game/shell/objectmodel/ObjectStateComponents.h"
#include "game/shell/outfit/OutfitManager.h"
#include "game/shell/save/SaveBackEnd.h"
#include "game/shell/save/SaveLoad.h"
#include "game/shell/save/SaveRequests.h"
#include "game/shell/save/SaveStorageManager.h"
#include "game/shell/save/SaveSystem.h"
#include "game/shell/save/UnitSaveRecords.h"
#include "game/shell/scenario/ScenarioManagerRecord.h"
#include "game/shell/scripts/GameScriptLayer.h"
#include "game/shell/shell/PCGameShell.h"
#include "game/shell/startup/Benchmark.h"
#include "game/shell/startup/BenchmarkNodeControl.h"
#include "game/shell/startup/DX11DeviceStart.h"
#include "game/shell/startup/GameNavDebugDraw.h"
#include "game/shell/startup/ProcessRenderDevice.h"
#include "game/shell/startup/ServiceSlotReport.h"
#include "game/shell/startup/ShellTexts.h"
#include "game/shell/tasks/AsyncTaskManager.h"
#include "game/shell/telemetry/GameMetrics.h"
#include "game/shell/telemetry/GameTelemetry.h"
#include "game/shell/timing/FrameTiming.h"
#include "game/shell/timing/GameSoundServices.h"
#include "game/shell/timing/TimeScaleManager.h"
#include "game/shell/tracker/MainTracker.h"
#include "game/shell/tracker/MainTrackerStates.h"
#include "game/shell/window/GameWindow.h"
#include "game/sound/GameSound.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/map/BaseCampRegistry.h"
#include "game/ui/map/WorldMap.h"
#include "online/BalancingTool.h"
#include "online/DLCManager.h"
#include "online/Leaderboards.h"
#include "online/UserManagerPC.h"
#include "platform/store/RemoteStorage.h"
#include "platform/system/MessageBox.h"
#include "platform/system/Process.h"
#include "platform/system/TerminationSignals.h"
#include "platform/threads/Thread.h"

namespace zyn {

namespace {

constexpr const char* kDefaultFrontEndUnit = "survival_den97";
constexpr float kFirstShellUpdateScale = 0.5f;
constexpr uint32_t kProfileWaitSleepMs = 5;
constexpr int kShaderLibraryPriority = 3;

// The game clock the navigation glues time their rest checks and re-pushes by.
uint64_t GameMicroseconds() { return GetGameFlowState().gameMicroseconds; }

constexpr int32_t kCaptionText = 0;
constexpr int32_t kNoInputDeviceText = 13;
// The development menu's root: a title and the end of the menu.
constexpr DebugMenuEntry kDevelopmentMenuRoot[] = {{kDebugMenuTitle, 0, 0, "Development", nullptr, 0},
                                                   {kDebugMenuEnd, 0, 0, nullptr, nullptr, 0}};

uint8_t g_startUnitFlag = 1;
bool g_quitHandled = false;
uint32_t g_startPlayerObjectId = 0;

}  // namespace

// A quit request of the shell during a network session is handled once, through the
// session: the loop itself ends through the shell's own quit path.
void HandleQuitRequest() {
  PCGameShell& shell = *GetPCGameShell();
  if (g_quitHandled || !shell.IsQuitRequested()) return;
  if (GetSessionStateId() <= 1) return;
  MainTracker& tracker = GetMainTracker();
  switch (tracker.currentState) {
    case MainTracker::kLoadLevel:
    case MainTracker::kWaitForGame:
      return;  // again on a later frame
    case MainTracker::kMainMenu:
      g_quitHandled = true;
      RequestSessionLeave();
      return;
    default:
      g_quitHandled = true;
      tracker.SetState(MainTracker::kLeaveNetGame);
      return;
  }
}

namespace {

// Reads "profile.dat" back when there is one, drawing plain frames while the transfer runs;
// the profile manager takes it (or a fresh profile when its version is not this one's).
// True when there was one to read.
bool LoadStoredProfile() {
  SaveStorageManager* storage = GetSaveStorage();
  SaveLoad* saveLoad = GetSaveLoad();
  if (storage == nullptr || saveLoad == nullptr || !storage->ProfileExists()) return false;
  saveLoad->QueueProfileLoad();
  while (!storage->HasProfileLoadEnded()) {
    DrawPlainFrame();
    platform::SleepMs(kProfileWaitSleepMs);
    saveLoad->Update();
    storage->Pump();
  }
  return true;
}

// The storage back end loads what it has; an existing profile is loaded before the front
// end shows.
void LoadProfileBeforeTheFrontEnd() {
  SaveStorageManager* storage = GetSaveStorage();
  if (storage == nullptr || GetSaveLoad() == nullptr) return;
  storage->GetBackEnd()->LoadAll();
  LoadStoredProfile();
}

// The benchmark's profile: read back from the last run's save, else made new.
void LoadOrCreateBenchmarkProfile() {
  const bool stored = LoadStoredProfile();
  const bool taken = PlayerProfileManager::CountProfiles() > 0;  // the save layer handed it over
  PlayerProfileManager::GetCurrentProfile();
  LogCurrentProfile(taken ? "read from profile.dat" : stored ? "created (profile.dat unreadable)" : "created");
}

void SetUpSaveStorage() {
  if (GetSaveStorage() != nullptr) return;
  static platform::RemoteStorage remote;
  static SaveStorageManager storage;
  storage.Init(&remote);
  SetSaveStorage(&storage);
}

void SetUpSaveLoad() {
  if (GetSaveLoad() != nullptr) return;
  static SaveLoad saveLoad;
  SetSaveLoad(&saveLoad);
  saveLoad.RegisterFileKinds();
}

// The design names of "symbol.ids" under the data folder; without a file system (or the
// file) the symbol table keeps only what the game adds at run time.
void LoadSymbolNames() {
  char path[256];
  if (GetFileSystem() == nullptr || !MakeDataFolderPath(path, sizeof path, "symbol.ids")) return;
  LoadSymbolFile(path);
}

// The shader library of the back end, requested when the data has one; never released.
void RequestShaderLibrary() {
  char path[256];
  FileSystem* files = GetFileSystem();
  if (files == nullptr || !MakeDrmPath(path, sizeof path, "shaderlib") || !files->FileExists(path)) return;
  ResolveLoad(ResolveRequest{.path = path, .priority = kShaderLibraryPriority});
}

void ChooseFirstState(PCGameShell& shell) {
  MainTracker& tracker = GetMainTracker();
  if (!shell.GetSettings().benchmark) {
    shell.createNetGameAtStart = 0;
    shell.joinNetGameAtStart = 0;
    shell.joinHost[0] = '\0';
    LoadProfileBeforeTheFrontEnd();
    auto* mainMenu = static_cast<StateMainMenu*>(tracker.GetState(MainTracker::kMainMenu));
    if (mainMenu->entryReason == 0) mainMenu->entryReason = 1;
    tracker.SetState(MainTracker::kMainMenu);
    return;
  }
  LoadOrCreateBenchmarkProfile();
  if (shell.createNetGameAtStart) {
    tracker.SetState(MainTracker::kCreateNetGame);
  } else if (shell.joinNetGameAtStart) {
    tracker.SetState(MainTracker::kJoinNetGame);
  } else {
    tracker.SetState(MainTracker::kLoadLevel);
  }
}

}  // namespace

uint8_t GetStartUnitFlag() { return g_startUnitFlag; }
void SetStartUnitFlag(uint8_t value) { g_startUnitFlag = value; }

void CopyCurrentUnitToNextLevel() {
  GameFlowState& flow = GetGameFlowState();
  PCGameShell* shell = GetPCGameShell();
  std::snprintf(flow.nextLevelName, sizeof flow.nextLevelName, "%s", shell != nullptr ? shell->GetCurrentUnitName() : "");
}

void ResetQuitHandling() { g_quitHandled = false; }

void ResetGameFlowClocks() {
  GameFlowState& flow = GetGameFlowState();
  flow.totalClockMs = 0;  // no game information to continue from yet
  flow.gameClockMs = 0;
  flow.gameMicroseconds = 0;
  flow.worldClockMs = 0;
  flow.lastFrameTime = 0;
  flow.flagsB = 0;
  GetTimeScaleManager().Reset();
  flow.tickCounter = 0;
  flow.cinematicHandler = nullptr;
  ResetFrameHistory();
  g_startPlayerObjectId = GetWorldLayer().FindObjectIDByName("player");
}

void InitGame(uint32_t word) {
  PCGameShell& shell = *GetPCGameShell();
  WorldLayer& world = GetWorldLayer();
  ScriptLayer& scripts = GetScriptLayer();
  RenderGlue& renderGlue = GetRenderGlue();
  LoadSymbolNames();
  InternVariableSymbols();
  InstallNotificationDialogs();  // the display lives as long as the process
  InstallTextChat();
  ErrorManager::Create();

  world.CreatePendingListHead();
  scripts.CreateSingletons();
  world.CreateUnitActivationManager();
  InstallUnitActivationSaves();
  InstallPlayerInfoSaves();
  InstallRegionSaves();
  InstallObjectiveSaves();
  InstallCinematicServices(&GetGameFlowState().cinematicHandler);
  InstallGameCinematicHost();
  InstallGameMovieHost();
  scripts.CreateLayerList();
  RegisterSensorUpdateCallbacks(shell);
  scripts.RegisterNativeScriptTypes();
  GetScenarioManagerRecord() = ScenarioManagerRecord{};  // cleared, unit id -1

  RegisterGameplayUpdateCallback(shell);  // after the player-info list, there from the start
  RegisterSkydomeUpdateCallback(shell);
  CreateRunnableHolder();
  CollectibleRegions::Create();
  RegionManager::Create();
  CreateWorldMap();
  GetAnimationSystem().SetUp();
  RegisterGameBlendTypes();
  MonitorDrawable::ResetGlobals();
  world.ReserveStreamSlots();
  renderGlue.CreateShaderLibrary();
  BenchmarkControlSlot().Install(GetShellBenchmarkControl());
  PadShockFileSourceSlot().Install(GetGameDataPadShockFiles());
  PlayerSpawnServiceSlot().Install(GetPlayerSpawnShell());

  InstallObjectSections();
  InstallAnimGraphLoadCheck();
  InstallAnimSetLoadCheck();
  world.LoadObjListFile(true);
  ClearAnimationTables();
  InstallGameSound();
  InstallGameSoundServices();
  GetSoundLayer().Start(word);
  world.CreateSceneObjects();
  // The game's terrain callback stands in front of the engine's the scene was made with.
  RegisterGameTerrainCallback(WorldSceneSlot().Get());
  InstallReflectiveInstanceSurfaces();
  InstallGameRenderServices();
  renderGlue.SetUpGameRender(GetGameRender());
  world.RegisterStreamingCallback();
  // The main menu starts the benchmark too, so its services are the game's in every run.
  InstallGameBenchmarkServices();
  if (shell.GetSettings().benchmark) StartBenchmark(true);  // the run's unit becomes the shell's current unit
  RequestShaderLibrary();
  LoadGlobalBanks();
  CreateLightPasses();  // the deferred lights' passes, once the banks' light shaders are in
  LoadFlashUiBank();
  LoadSampleAnimatedObject();
  LoadSampleLayeredObject();
  Log("Script types linked: %u", GetScriptRegistry().CountLinkedTypes());

  GetSoundLayer().ApplyGlobalSettings();
  world.SizePerUnitRecords(GetGeneralBank(), GetGeneralBankSize());
  DebugText::Init(GetGeneralBankDebugFont());  // no font while the bank names none: prints do nothing
  InstallGameNavDebugDraw();
  EffectsLayerSlot().Install(GetWorldEffectsLayer());  // the emitters run from here on
  InitEffectsSystem(GetEffectsSystem());
  InstallPadEffectRumble();  // effect references rumble the pad
  InstallImpactSoundPlayer();  // particle and probe hits sound
  InstallNpcImpactEffects();   // NPC blows start their impact effects
  ResetGameFlowClocks();
  InstallGameSaveServices();
  InstallGameProfileServices();
  InstallGameProgressionServices();
  PlayerProfileManager::Create();
  InitSaveSystem();
  InstallGameUnitSaveRecords();
  RuntimeSeedRand(0);
  if (!Input::Init()) return;  // StartGame ends the process

  StartGameNetwork();
  StartGameOnline();
  OutfitManager::Create();
  GetOutfitManager().LoadData();
  GetDLCManager().SetContentDataReload(&ReloadContentData);
  GetDLCManager().Update();  // the mount pass: the packs are in place before the game-flow data loads
  SetUpSaveStorage();
  InstallGameUiServices();
  InstallGameFrontEndServices();
  InstallGameNetShellServices();
  InstallGameExtrasServices();
  InstallGameSkillScreenServices();
  InstallGameWorldMapServices();
  GetMenuManager().Initialise();
  CreateMenuStateManager();
  SetUpSaveLoad();
  LoadGlobalGameFlow();
  GetBaseCampRegistry().Build(GetGameFlowCamps());
  // A new game's regions and map discoveries come from the game-flow data (a loaded save
  // replaces them).
  if (const GameFlowData* flow = GetGlobalGameFlow()) {
    RegionManager::GetInstance().InitFromGameFlow(flow->regions.Get(), flow->regionCount);
    RegionManager::GetInstance().SetTutorialIds(static_cast<uint32_t>(GetGameFlowValue(kGameFlowCompletionTutorialKey)),
                                                static_cast<uint32_t>(GetGameFlowValue(kGameFlowTrainingTutorialKey)));
    GetWorldMap().SetMapTable({flow->worldMaps.Get(), flow->worldMapCount});
    GetWorldMap().ResetDiscovery();
  }
  LoadProgressionData();
  LoadMultiplayerItemData();
  Leaderboards::CreateManager();
  CreateBalancingTool();
  GetMenuManager().CreateHud();
  ClearNpcGlobalCounter();
  scripts.CreateGlobalObjectList();
  scripts.CreateGeneralBankScriptObject(GetGeneralBank(), GetGeneralBankSize());
  renderGlue.CreateRenderOverrideHolder();
  renderGlue.CreateVisionMode();
  // The collectible inspection view, with its three lights from the bank loaded above.
  DynamicLightRig::Get();

  g_startUnitFlag = 1;
  ChooseFirstState(shell);

  InstallPlayerHooks(world);
  GetAnimationSystem().InstallEndOfFrameHook();
  world.SetLevelStartMarkerHook(&OnLevelStartMarker);
  ResetGameplayTables();
  GameMetrics::Init();
  InstallGameTelemetry();
}

bool StartGame(uint32_t word) {
  PCGameShell& shell = *GetPCGameShell();
  UpdatableRegistry::Create();
  InstallGameNotifier();
  PushGameFileSystemLayers();
  InitEventSystem();  // the object and container managers, and the game render object
  GetRenderGlue().Reset(kRenderGlueFrameSeconds);
  MultibodySystem& multibody = GetMultibodyClient();
  multibody.Initialise();
  multibody.OnInitialised();
  InstallGamePhysicsServices();
  InstallGameActionGraphHooks();
  InstallGameCameraServices();
  InstallPlayerControlStateView();
  InstallGamePlayerFrameShell();
  InstallInstancePlayerAnimation();
  InitInstanceSystem();
  DynObj::Init();  // the skin overlays' pool and the vegetation manager
  InstallLevelUnitFiles();
  InstallGameUnitStreaming();
  InstallGameWorldScene();
  InstallGameRopeScene();
  GetAIMiddleware().StartEngineSide(&RegisterNavigationModules);
  InstallNavAgentGlue(&GameMicroseconds);
  shell.ComposeStartUnitName();
  SetUpSectionLoader();
  GetMainTracker().Reset();
  WorldLayer& world = GetWorldLayer();
  world.SetClearColour(0.0f, 0.0f, 0.0f);
  DrawPlainFrame();

  InitGame(word);
  if (Input::GetCombinationDevice() == nullptr) {
    platform::ShowMessageBox(GetShellText(kCaptionText).c_str(), GetShellText(kNoInputDeviceText).c_str());
    std::exit(-1);
  }
  SetDebugMenuRoot(kDevelopmentMenuRoot);

  if (std::strlen(shell.GetCurrentUnitName()) < 2 && g_startUnitFlag == 0) {
    RunnableHolder* holder = GetRunnableHolder();
    if (holder != nullptr) world.LoadRunnable(*holder);
    shell.SetCurrentUnitName(holder != nullptr ? world.GetRunnableUnitName(*holder) : "");
    if (std::strlen(shell.GetCurrentUnitName()) < 2) shell.SetCurrentUnitName(kDefaultFrontEndUnit);
  }
  CopyCurrentUnitToNextLevel();
  shell.Update(kFirstShellUpdateScale);
  GetAIMiddleware().FinishStart();
  LogServiceSlots();
  return true;
}

bool RunMainLoopFrame() {
  if (SaveLoad* saveLoad = GetSaveLoad()) saveLoad->Update();
  GetAsyncTaskManager().Step();
  GetMainTracker().Update();
  GetDLCManager().Update();
  GetUiMenuStateManager().Update();
  UserManagerPC::GetInstance().Update();
  GetMovieLayer().PlayQueued();
  GetWorldLayer().PumpResourceLoading();
  if (ErrorManager* errors = GetErrorManager()) errors->Update();
  if (NotificationDisplayManagerBase* notifications = GetNotificationDisplayManager()) notifications->Update();
  GetTextChatDisplayManager().Update();
  HandleQuitRequest();
  return GetPCGameShell()->Update(GetGameFlowState().frameScale);
}

int RunMainLoop(uint32_t word) {
  Log("[Main] Main loop entered");
  if (!StartGame(word)) return 0;
  while (RunMainLoopFrame()) {
  }
  ExitGame();
}

namespace {
// The current profile goes into the profile save, which the wait for the save system writes.
void SaveProfileAtExit() {
  if (PlayerProfileManager::FindCurrentProfile() == nullptr) return;
  LogCurrentProfile("at exit");
  SaveProfileNow(false);
  if (SaveLoad* saveLoad = GetSaveLoad()) saveLoad->QueueProfileSave();
}

int ExitCode() {
  if (const int signal = platform::GetTerminationSignal()) {
    // Stopped from outside: a script must not take a cut-short run for a finished one.
    Log("[Main] Interrupted by signal %d (%s)%s", signal, strsignal(signal),
        IsBenchmarkActive() ? ": the benchmark did not finish and wrote no results" : "");
    fprintf(stderr, "Vallorn: interrupted by signal %d (%s).\n", signal, strsignal(signal));
    return kExitSignalBase + signal;
  }
  return GetBenchmarkExitCode();  // 0 unless the benchmark's results file failed
}
}  // namespace

void ExitGame() {
  SaveShellGraphicsSettings();
  SaveProfileAtExit();
  WaitForSaveSystemIdle(true, true);
  StopListeningForActivation();  // the process ends without exit handlers: remove the socket now
  const int exitCode = ExitCode();
  LogPlayersAtLevelEnd();
  LogObjectStateComponentCounts();
  LogUberComposites();
  LogNpcUsableSections();
  LogSplineRiders();
  LogDLCSummary();
  GameMetrics::LogCounts();
  StopGameOnline();  // logs the online line
  ShutDownGameScripts();
  GetSoundLayer().Shutdown();  // logs the sound line; the output stops before the process ends
  LogRenderTotals();
  StopFlashRendering();
  StopProcessRenderDevice();
  StopRenderDeviceManagers();  // logs the render line; its worker ends before the process does
  LogNetworkAtExit();          // the network line closes the subsystems' lines
  Log("Exiting the game.");
  CloseLog();  // the process ends without exit handlers: flush and close the log first
  platform::ExitProcess(exitCode);
}

}  // namespace zyn
