/*
 * Takes the game from a pending level name to a running level or back to the main menu.
 * LoadPendingLevel resets what belongs to the old level and puts the loading screen up; the load
 * body then settles the game mode, clears the world, loads the named unit and runs the level's
 * start steps, and its LoadResult picks the tracker's next state. The pause hold spans two
 * methods: PrepareLevelLoad takes it and LoadLevelByName lets it go. The waiting loops shown here
 * also end when the shell stops, so code after a wait cannot assume that the awaited work is done.
 */
#include "engine/anim/AnimationSystem.h"
#include "engine/cinematic/MovieLayer.h"
#include "engine/core/log/Log.h"
#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "engine/fx/EffectsLayer.h"
#include "engine/instance/events/GameNotifier.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/resource/SectionLoaderStep.h"
#include "engine/sound/SoundLayer.h"
#include "engine/world/GameInformation.h"
#include "engine/world/WorldFlags.h"
#include "engine/world/WorldLayer.h"
#include "engine/world/streaming/LevelUnitLoad.h"
#include "game/components/GameplayLayer.h"
#include "game/net/services/NetSessionRequests.h"
#include "game/net/session/NetSessionQueries.h"
#include "game/npc/NpcLayer.h"
#include "game/player/records/PlayerLevelLog.h"
#include "game/player/records/PlayerLevelSteps.h"
#include "game/render/vision/VisionMode.h"
#include "game/shell/data/GlobalGameFlow.h"
#include "game/shell/data/GameModeResources.h"
#include "game/shell/data/GameModeSelection.h"
#include "game/shell/frame/GameFrame.h"
#include "game/shell/level/BalanceSwim.h"
#include "game/shell/level/WallCrawlWatch.h"
#include "game/shell/level/BowPractice.h"
#include "game/shell/level/ChestLoot.h"
#include "game/shell/level/CrateCarry.h"
#include "game/shell/level/LadderClimb.h"
#include "game/shell/level/LedgeHang.h"
#include "game/shell/level/LevelChange.h"
#include "game/shell/level/LevelMarkups.h"
#include "game/shell/level/LevelSteps.h"
#include "game/shell/level/LevelUnitBirths.h"
#include "game/shell/level/PlayerStartingWeapons.h"
#include "game/shell/level/QuayCheckpoint.h"
#include "game/shell/level/SampleArrowShot.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/loop/GameStart.h"
#include "game/shell/notifier/VNGameNotifier.h"
#include "game/shell/save/SaveLoad.h"
#include "game/shell/save/SaveSystem.h"
#include "game/shell/shell/PCGameShell.h"
#include "game/shell/startup/BenchmarkTrack.h"
#include "game/shell/telemetry/GameMetrics.h"
#include "game/shell/tracker/MainTracker.h"
#include "game/ui/FlashManager.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/map/BaseCampRegistry.h"
#include "game/ui/map/MissionObjectiveManager.h"
#include "game/ui/map/WorldMap.h"
#include "online/DLCManager.h"

namespace zyn {

namespace {

// What the load body found.
enum class LoadResult {
  kDone,         // loaded, or stopped where the game goes on as loaded
  kUnitMissing,  // the world has no unit of the level's name
};

// While set, a load neither waits for the players nor starts the unit. FinishLevelLoad clears it
// at its end, so one setting lasts for one finished load.
bool g_skipFlag = false;  // main thread only

// The content state of a network load that stops the load.
constexpr int32_t kContentMissing = 1;
// The fade-in after a load: black at once, then clear over these frames.
constexpr int kFadeChannel = 9;
constexpr float kFadeBlack = 100.0f;
constexpr int32_t kFadeInFrames = 30;

bool IsOnline() {
  return NetManagerBase::IsOnline();
}

bool IsInFrontEndOrLeaving(const MainTracker& tracker) {
  return tracker.currentState == MainTracker::kMainMenu || tracker.currentState == MainTracker::kLeaveNetGame;
}

// Draws loading frames with the world marked loading, while `more` asks for it.
template <typename More>
void DrawLoadingFramesWhile(GameFlowState& state, More more) {
  // The shell is asked before `more`, so a stopping shell does no further loader step. `more`
  // itself does the work: the world is marked loading just around the sleep and the frame, and
  // stands at kWorldPlay again when `more` is next called. If the first call returns false, no
  // frame is drawn and worldState keeps its value.
  while (IsShellRunning() && more()) {
    state.worldState = kWorldPausedOrLoading;
    SleepBetweenLoadingFrames();
    RunLoadingFrame();
    state.worldState = kWorldPlay;
  }
}

// Runs the start steps with the loading screen still up, drains the loaders, and then hands over
// to play. The unit must already be loaded, since the steps work on the world as PrepareLevelLoad
// left it.
void FinishLevelLoad(StreamUnit& unit, GameFlowState& state) {
  MainTracker& tracker = GetMainTracker();
  WorldLayer& world = GetWorldLayer();
  // Streaming-only is tested first and wins over the other cases: it rebuilds the focus without
  // waiting for players or starting the unit. An ordinary load does all three. In the main menu,
  // while leaving a net game, or with the skip flag set, none of them happens, yet the steps below
  // still run.
  if (state.flagsA & kFlagsAStreamingOnly) {
    RebuildStreamingFocus();
  } else if (!IsInFrontEndOrLeaving(tracker) && !g_skipFlag) {
    if (IsOnline()) GetNetSessionRequests().FinishLoadState();
    WaitForPlayers(true);
    RebuildStreamingFocus();
    world.StartUnit(unit);
  }
  unit.flags |= StreamUnit::kFlagLevelUnit;
  PrepareGameModeRules();  // the mode's rules and objectives are there when the level starts
  RunGameLevelStart();  // no world event announces a level start: the load runs it
  LogPlayersAtLevelStart();
  GivePlayerStartingItems();
  TakeWeaponsAtPlayersFeet();
  TakeGrappleAtPlayersFeet();
  ShootSampleArrow();
  StartBowPractice();
  StartQuayCheckpoint();
  LootChestForPlayer();
  StartCrateCarry();
  StartLadderClimb();
  StartLedgeHang();
  StartBalanceSwim();
  StartWallCrawlWatch();
  StartLevelMarkups();

  // StepSectionLoader returns true when it has finished, hence the negation; RunUnitLoaderTimer
  // returns true while it wants more time, so it is passed on as it is. The linked instances are
  // updated between the two, once the sections are in.
  DrawLoadingFramesWhile(state, [] { return !StepSectionLoader(kSectionLoaderBudget); });
  world.UpdateCinematicLinkedInstances();
  DrawLoadingFramesWhile(state, [&world] { return world.RunUnitLoaderTimer(kUnitLoaderTimer); });
  WaitForStreamingAndDevice();

  MenuManager& menus = GetMenuManager();
  // The HUD is told before the Flash manager is drained, so the draining below still happens
  // behind the loading screen.
  menus.TellHud("LevelLoadComplete");
  FlashManager& flash = GetFlashManager();
  while (flash.IsBusy() && IsShellRunning()) {
    flash.Pump();
    SleepBetweenLoadingFrames();
    RunLoadingFrame();
  }

  EndLoadingScreen();
  menus.ClearLoadingFlag();
  StartBenchmarkTrack();  // her first in-game frame comes next
  // The loops above also fall through when the shell stops, so the fade and the loaded events are
  // held back unless it still runs.
  if (IsShellRunning() && menus.AcceptsLoadedLevel()) {
    // The order matters: the first call puts the channel at 100 in 0 frames, and the second takes
    // it from there to 0 over 30. Swapped, the last target would be black.
    SetFadeChannelTarget(kFadeChannel, kFadeBlack, 0);
    SetFadeChannelTarget(kFadeChannel, 0.0f, kFadeInFrames);
    if (g_renderDevice != nullptr) g_renderDevice->OnLevelLoaded();
    GetGameNotifier().OnGameFlowEvent(unit.unitId);
  }
  g_skipFlag = false;
}

// False when the world has no unit of that name.
bool LoadLevelByName(const char* name, GameFlowState& state) {
  MainTracker& tracker = GetMainTracker();
  // An online load outside the main menu draws loading frames until the game mode's resources are
  // resident. PreloadSelectedGameMode has run before this, in the load body.
  if (IsOnline() && tracker.currentState != MainTracker::kMainMenu) {
    GetGameplayLayer().StartNetworkLoad();
    while (!AreGameModeResourcesResident(true) && IsShellRunning()) RunLoadingFrame();
  }
  bool found = true;
  // If the wait fails, the lookup is skipped and `found` stays true: the caller takes false to
  // mean a missing unit and would return to the main menu with a message.
  if (WaitForLoading(true)) {
    StreamUnit* unit = FindStreamUnitByName(name);
    if (unit == nullptr) {
      found = false;
    } else if ((state.flagsA & kFlagsAStreamingOnly) || IsInFrontEndOrLeaving(tracker)) {
      FinishLevelLoad(*unit, state);
    } else {
      // Read once, before the level is finished, so that the two tests agree whatever
      // FinishLevelLoad changes. With saved data the player is placed before the start steps;
      // without it, the spawn state is reset after them.
      const bool saved = GetGameInformation().HasSavedPlayerData();
      if (saved) GetPlayerLevelSteps().PlaceFromSavedData();
      FinishLevelLoad(*unit, state);
      if (!saved) GetPlayerLevelSteps().ResetSpawnState();
    }
  }
  GetEffectsLayer().SetFocus(PlayerZeroInstance());
  // The hold is removed on every path: a missing unit must not leave the game held.
  RemoveLevelPauseHold();
  return found;
}

// Clears the old level out and loads the new unit. The old instances go first, then clocks, sounds
// and effects are reset, and the world has the new unit's name before LoadLevelUnit runs. When the
// load goes on to LoadLevelByName, that method removes the hold taken here.
void PrepareLevelLoad(const char* name, GameFlowState& state) {
  AddLevelPauseHold();
  GetAnimationSystem().Reset();
  WorldLayer& world = GetWorldLayer();
  world.RemoveAllInstances();
  ResetGameFlowClocks();
  GameMetrics::SendUsageAndFlush();
  GetSoundLayer().StopAll();
  world.RunPreLoadSteps();
  GetEffectsLayer().Reset();
  world.SetUnitNameForWorld(name);
  state.flagsB |= kFlagsBLevelLoadStarted;  // the streaming start
  if (WaitForLoading(true)) {
    GetGameInformation().positionWords[0] = 0;
    // A null unit is passed over here without a report; LoadLevelByName looks the name up again
    // and turns a failure into its result.
    if (const StreamUnit* unit = LoadLevelUnit(name)) BirthLevelUnitIntros(*unit);
  }
}

LoadResult LoadPendingLevelBody(const char* name, GameFlowState& state) {
  // An active session decides the mode and map. The map is taken over if it belongs to that mode,
  // while the mode is set either way.
  if (IsNetSessionActive()) {
    const int32_t mode = GetSessionGameMode();
    const int32_t map = GetSessionMapSelection();
    if (IsGameModeMap(mode, map)) SetSelectedGameModeMap(map);
    SetCurrentGameMode(mode);
  }
  GetMissionObjectiveManager().ResetLevelData();
  // A level change clears the camps with the game mode's data while the game-flow data
  // stays: they are built again before a save restores their states.
  BaseCampRegistry& camps = GetBaseCampRegistry();
  if (camps.EntryCount() == 0) camps.Build(GetGameFlowCamps());
  // Runs for old and newly built camps alike, and must precede ApplySavedProgressEntries, or it
  // would wipe the states restored there.
  camps.ResetStates();
  GetPlayerLevelSteps().ResetRegions();
  GetWorldMap().Reset();
  ApplySavedProgressEntries();
  if (SaveLoad* saveLoad = GetSaveLoad()) saveLoad->UnblockSaves();
  PrepareLevelLoad(name, state);
  if (IsOnline() && GetDLCManager().GetContentState() == kContentMissing &&
      GetMainTracker().currentState != MainTracker::kMainMenu)
    return LoadResult::kDone;
  if (!IsShellRunning()) return LoadResult::kDone;
  PreloadSelectedGameMode();
  const bool found = LoadLevelByName(name, state);
  GetWorldFlags().paused = 0;
  // kUnitMissing comes from the failed lookup alone; the earlier exits return kDone, so
  // SwitchAfterLoad picks the state after them.
  return found ? LoadResult::kDone : LoadResult::kUnitMissing;
}

// The state after a finished load.
void SwitchAfterLoad(MainTracker& tracker) {
  if (tracker.currentState == MainTracker::kMainMenu) return;
  if (!IsOnline()) {
    tracker.SetState(tracker.sessionLost ? MainTracker::kMainMenu : MainTracker::kPlayGame);
  } else if (tracker.sessionLost) {
    tracker.SetState(MainTracker::kLeaveNetGame);
  } else if (GetNetSessionRequests().ConfirmsSession()) {
    tracker.SetState(MainTracker::kWaitForGame);
  } else {
    NotifyWithMenuText("Warning_arbitration_connection_lost");
    tracker.SetState(MainTracker::kLeaveNetGame);
  }
}

// A level whose unit the world cannot find: the load is reported and the game goes back
// to the main menu rather than playing a level that is not there.
void AbandonMissingLevel(MainTracker& tracker, const char* name) {
  Log("[Level] Unit %s could not be found; returning to the main menu", name);
  NotifyWithMenuText(kLevelNotFoundText);
  tracker.ReturnToMainMenu(2, 3);
}

}  // namespace

void SetLevelLoadSkipFlag(bool on) { g_skipFlag = on; }

void LoadPendingLevel(GameFlowState& state) {
  // Leaves before anything is reset: loadPending and the next level's name stay as they were.
  if (GetSaveRestartFlag()) {
    SetStartUnitFlag(1);
    return;
  }
  GetVisionMode().Reset();
  GetEffectsLayer().ClearFadeChannels();
  state.flagsB &= ~kFlagsBLevelLoadStarted;
  GetNpcLayer().ResetCounters();

  // Either source is enough to keep the player. The answer is stored because it is used twice
  // below, while both sources are cleared at the end of the load.
  const bool keepPlayer = (state.flagsC & kFlagsCKeepPlayerState) != 0 || GetKeepPlayerFlag();
  if (!keepPlayer) GetGameInformation().ResetPlayerSlots();

  state.frameCounter = 0;
  state.gameFrameScale = 0.5f;
  GetFlashManager().LoadStep();
  GetWorldLayer().LoadObjListFile(true);
  state.loadPending = 0;

  BeginLoadingScreen(state.nextLevelName);
  if (keepPlayer) GetPlayerLevelSteps().KeepStateAcrossLoad();

  MainTracker& tracker = GetMainTracker();
  // With a movie busy the call ends here: the loading screen has begun, but the load body has not
  // run and pendingLevelChange keeps its value.
  if (GetMovieLayer().IsBusy()) {
    tracker.SetState(MainTracker::kLoadWaitOnInput);
    state.flagsC &= ~kFlagsCKeepPlayerState;
    return;
  }

  const LoadResult result = LoadPendingLevelBody(state.nextLevelName, state);
  if (IsShellRunning()) {
    state.pendingLevelChange = kLevelChangeNone;
    if (result == LoadResult::kUnitMissing) {
      // A missing unit never reached FinishLevelLoad, which ends the loading screen for a found
      // one, so it is ended here before the message is added.
      EndLoadingScreen();
      AbandonMissingLevel(tracker, state.nextLevelName);
    } else {
      SwitchAfterLoad(tracker);
    }
    SyncFileSystem();
  }
  // Both keep-player sources are cleared, even when the shell has stopped, so the next load does
  // not inherit them.
  state.flagsC &= ~kFlagsCKeepPlayerState;
  SetKeepPlayerFlag(false);
}

}  // namespace zyn
