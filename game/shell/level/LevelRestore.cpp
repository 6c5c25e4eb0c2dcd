/*
 * Takes a running level down and builds it up again from saved state, without going through
 * LoadPendingLevel. ReloadCurrentUnit and RestoreAfterSessionChange each run TearDownForRestore
 * and then RestoreGameState, with different switches. What the players hold can wait in g_detached
 * between the two halves, so a detach needs a later reattach. The order within each half matters:
 * resets come before the saved state is read, and units are activated before the player is placed.
 */
#include "engine/navigation/AIMiddleware.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/camera/components/CameraComponentArray.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "engine/core/pause/PauseManager.h"
#include "engine/core/time/Clock.h"
#include "engine/core/variables/VariableTable.h"
#include "engine/fx/EffectsLayer.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/resource/SectionLoaderStep.h"
#include "engine/script/ScriptManager.h"
#include "engine/sound/SoundLayer.h"
#include "engine/world/GameInformation.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/world/streaming/LevelUnitLoad.h"
#include "engine/world/WorldFlags.h"
#include "engine/world/WorldLayer.h"
#include "game/actiongraph/ActionGraphManager.h"
#include "game/components/GameplayLayer.h"
#include "game/npc/NpcLayer.h"
#include "game/physics/PhysicsSummary.h"
#include "game/player/records/PlayerLevelSteps.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/render/GameRender.h"
#include "game/render/RenderGlue.h"
#include "game/render/vision/VisionMode.h"
#include "game/shell/data/GameModeSelection.h"
#include "game/shell/input/Input.h"
#include "game/shell/input/PadRumble.h"
#include "game/shell/level/LevelChange.h"
#include "game/shell/level/UnitActionGraph.h"
#include "game/shell/level/LevelSteps.h"
#include "game/shell/level/LevelUnitBirths.h"
#include "game/shell/loop/CheckpointInventory.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/loop/GameStart.h"
#include "game/shell/save/SaveRequests.h"
#include "game/shell/save/SaveStorageManager.h"
#include "game/shell/save/SaveSystem.h"
#include "game/shell/shell/PCGameShell.h"
#include "game/shell/telemetry/GameMetrics.h"
#include "game/shell/timing/TimeScaleManager.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/map/MissionObjectiveManager.h"

namespace zyn {

namespace {

// Instances detached from the players for the time of a restore, with the player each
// one was linked to.
struct DetachedLink {
  uint32_t player;
  InstanceHandle handle;
};
// The first g_detachedCount entries are valid. DetachPlayerLinks appends to them and
// ReattachPlayerLinks empties them; once the array is full, the remaining players keep their
// links.
DetachedLink g_detached[kMaxHeldInstances];  // main thread only
uint32_t g_detachedCount = 0;
// True for the whole of ReloadCurrentUnit; a restore after a session change does not set it.
bool g_reloading = false;

bool IsLinked(const InstanceHandle& handle) { return handle.IsSet(); }

// Takes what every player holds off the player, keeping it for ReattachPlayerLinks.
void DetachPlayerLinks() {
  PlayerList& players = GetPlayerList();
  for (uint32_t i = 0; i < players.Count() && g_detachedCount < kMaxHeldInstances; ++i) {
    Player& player = players.At(i);
    if (!IsLinked(player.link.handle)) continue;
    g_detached[g_detachedCount++] = {i, player.link.handle};
    // The cleared handle makes a repeated detach harmless: the player is skipped the next time and
    // the stored entry is not doubled.
    player.link.handle = InstanceHandle{0, 0};
  }
}

// Gives the handles back by player index. With players 0 and 2 stored, both get theirs back if
// three players are still listed; if two are left, the entry of player 2 is dropped. The list is
// empty afterwards, so a second call does nothing.
void ReattachPlayerLinks() {
  PlayerList& players = GetPlayerList();
  for (uint32_t i = 0; i < g_detachedCount; ++i) {
    if (g_detached[i].player < players.Count()) players.At(g_detached[i].player).link.handle = g_detached[i].handle;
  }
  g_detachedCount = 0;
}

// The state is read as the walk reaches a slot, so a step may unload the unit it is given.
template <typename Step>
void ForEachLoadedUnit(Step step) {
  StreamUnit* units = GetStreamUnits();
  for (int slot = 0; slot < kStreamUnitSlots; ++slot) {
    if (units[slot].GetState() == StreamUnit::kLoaded) step(units[slot]);
  }
}

// The fade-in after a restore: black at once, then clear over 30 frames.
void FadeIn() {
  SetFadeChannelTarget(9, 100.0f, 0);
  SetFadeChannelTarget(9, 0.0f, 30);
}

// Pumps and draws loading frames until nothing is pending, for at most kRestoreSettleMs.
void SettleLoadsBehindScreen() {
  const uint64_t start = GetTimeMs();
  WorldLayer& world = GetWorldLayer();
  while (IsShellRunning() && GetTimeMs() - start < kRestoreSettleMs) {
    const bool sectionsDone = StepSectionLoader(kSectionLoaderBudget);
    RunLoadingFrame();
    // Resource loading is pumped once the sections are done, and the loop ends on a pass where
    // neither has work left. The frame is drawn before this test, so a running shell shows at
    // least one if the time allows.
    if (sectionsDone && !world.PumpResourceLoading()) break;
  }
}

void PushPauseMenuIfNotified() {
  NotificationDisplayManagerBase* notifications = GetNotificationDisplayManager();
  // A notification still queued counts: the dialog display shows it only in its next update.
  if (notifications == nullptr || (notifications->Current() == nullptr && notifications->QueuedCount() == 0)) return;
  GetUiMenuStateManager().PushState(kMenuStatePause, 0.0f);
}

}  // namespace

bool IsReloadingUnit() { return g_reloading; }

// Empties the level but keeps the game running. With keepPlayersLinked, the players' links are
// moved into g_detached for the caller to put back; keepScripts leaves script threads alone;
// restorePlayerSet chooses between restoring and resetting the player records.
void TearDownForRestore(bool keepPlayersLinked, bool keepScripts, bool restorePlayerSet) {
  WorldLayer& world = GetWorldLayer();
  GameFlowState& state = GetGameFlowState();
  world.ResetUnits();
  GetVisionMode().Reset();
  GetWorldFlags().paused = 0;
  if (restorePlayerSet)
    GetPlayerLevelSteps().Restore();
  else
    GetPlayerLevelSteps().Reset();
  GetCameraComponentArray().ResetCameraCategories();
  GetSoundLayer().StopLevelSounds();
  GetSoundLayer().Reset();
  if (!keepScripts) {
    // The threads are let go before the collection, so that it can also take what they alone held
    // on to.
    GetScriptManager().DetachAllThreads();
    GetGarbageCollector().FullCollect();
  }
  GetEffectsLayer().ResetFrameCounter();
  state.flagsB &= ~kFlagsBLevelRestart;
  // Must come before the movers are unloaded and the pending removals processed, so that the links
  // are out of the players while instances go.
  if (keepPlayersLinked) DetachPlayerLinks();
  world.UnloadMovers();
  world.ProcessPendingInstanceRemovals();
  GetRenderGlue().ResetRenderOverrides();
  world.ResetTerrain();
  GetEffectsLayer().Reset();
  // The emitters' definitions go with the units below; their instances start theirs again at birth.
  GetEffectsLayer().ResetEmitters();
  StopAllPadShocks(true);
  ActionGraphManager::Get().DestroyAllGraphs();
  LogPhysicsLeftovers();
  UpdateEventSystem(0.0f, 0.0f);
  UpdateEventSystem(0.0f, 0.0f);
  GetTimeScaleManager().Reset();
  GetFrameTimeScale().Reset();
  GetGameplayLayer().ResetInteractComponents();
  GetNpcLayer().Reset();
  // Outstanding reads are waited for before the units go, or a read could finish for a unit
  // already unloaded.
  SyncFileSystem();  // the section loader's flush
  ForEachLoadedUnit([&world](StreamUnit& unit) { world.ResetAndUnloadUnit(unit); });
  DrawBlackFrames();
  GetEffectsLayer().ClearFadeChannels();
  GetGameRender().LevelReset();
  ClearAiAreaTable();
  GetGameplayLayer().ClearCounter();
  world.UpdateCinematicLinkedInstances();
  ExitAllMenuStates();
}

// Rebuilds the level after TearDownForRestore. restorePlayer places the player from saved data and
// gives the inventory back; otherwise the spawn state is reset. keepScripts also suppresses the
// loading screen, whatever loadingScreen says. ReloadCurrentUnit, with loadingScreen true and
// keepScripts and placePlayer false, has the screen begun, settled behind and ended within this
// call.
void RestoreGameState(bool restorePlayer, bool reattach, bool loadingScreen, bool keepScripts, bool placePlayer) {
  WorldLayer& world = GetWorldLayer();
  GameFlowState& state = GetGameFlowState();
  // The reset comes before the hold is added, since a reset afterwards could drop the hold again.
  if (PauseManager* pause = GetPauseManager()) pause->Reset();
  AddLevelPauseHold();
  GetNpcLayer().Reset();
  GetCameraComponentArray().ResetCameraCategories();
  world.ResetObjects();
  DestroyGlobalVariableTable();
  CreateGlobalVariableTable();
  world.ResetNamedValueComponents();
  // The objects, the variable table and the named values are reset above, before the saved state
  // is restored; done later, those resets would undo it.
  RestoreSavedState(false, false);
  if (placePlayer) world.MoveLocalPlayerToStreamUnit();
  GetAnimationSystem().Reset();
  ResetGameFlowClocks();
  GameMetrics::SendUsageAndFlush();
  GetEffectsLayer().Reset();
  world.RunPreLoadSteps();
  GetSoundLayer().StopAll();
  if (!keepScripts) {
    GetScriptManager().ReinitialiseAll();
  }
  if (loadingScreen && !keepScripts) BeginLoadingScreen(state.nextLevelName);
  if (SaveStorageManager* storage = GetSaveStorage()) storage->ResetMode();

  // Read after the saved state is restored. Of the loaded units, the intro is activated for the
  // one whose id matches.
  const int32_t infoUnit = GetGameInformation().unitId;
  ForEachLoadedUnit([&world, infoUnit](StreamUnit& unit) {
    world.ActivateUnit(unit);
    if (unit.unitId == infoUnit) world.ActivateUnitIntro(unit);
  });
  // A second walk, so that all loaded units have been activated before the first of them is
  // reactivated.
  ForEachLoadedUnit([&world](StreamUnit& unit) {
    world.ReactivateUnit(unit);
    world.ClearUnitMarkupFlags(unit);
    GetEffectsLayer().UnitStep(unit);
    world.UnitTerrainStep(unit);
    if (const uint8_t* entry = FindEntryByCallback(static_cast<uint32_t>(unit.unitId)))
      world.ApplyUnitObjectRecords(unit, entry);
    RegisterUnitActionGraph(unit);
  });
  world.ClearUnitActivationCounter();
  RunAIPostLoadStep();
  // The units the checkpoint listed are waited for and their placements born at once, as a
  // level load births its own: the world is whole when the restore returns.
  StreamUnit* levelUnit = LoadLevelUnit(state.nextLevelName, true);
  // A null level unit is tolerated: births, action graph and the level-unit flag are skipped and
  // the rest of the restore goes on.
  if (levelUnit != nullptr) {
    BirthLevelUnitIntros(*levelUnit);
    RegisterUnitActionGraph(*levelUnit);
  }

  if (loadingScreen && !keepScripts) SettleLoadsBehindScreen();
  SyncFileSystem();
  PlayerLevelSteps& players = GetPlayerLevelSteps();
  if (restorePlayer)
    players.PlaceFromSavedData();
  else
    players.ResetSpawnState();
  if (!keepScripts) WaitForPlayers(loadingScreen);
  players.Step();
  GetGameplayLayer().PostLoadStep();
  // Her items were born again at their placements with the level: she takes back what the
  // checkpoint says she held.
  if (restorePlayer) {
    if (const uint8_t* info = GetWorkingGameInfo()) RetakePlayerInventory(info);
  }
  if (levelUnit != nullptr) levelUnit->flags |= StreamUnit::kFlagLevelUnit;
  world.RunUnitLoaderTimer(kUnitLoaderTimer);
  WaitForRenderReady(loadingScreen, keepScripts);
  // A restore that asked for the player's saved place but has no saved data falls back to the
  // spawn state.
  if (restorePlayer && !GetGameInformation().HasSavedPlayerData()) players.ResetSpawnState();
  PrepareGameModeRules();
  MenuManager& menus = GetMenuManager();
  menus.ClearLoadingFlag();
  menus.PostLoadStep();
  GetMissionObjectiveManager().PostLoadStep();
  // Both callers in this file pass false; ReloadCurrentUnit puts the links back itself after the
  // restore.
  if (reattach) ReattachPlayerLinks();
  if (loadingScreen && !keepScripts && !placePlayer) {
    EndLoadingScreen();
    FadeIn();
  }
  state.flagsC &= ~kFlagsCKeepPlayerState;
  // A skip flag left set would otherwise carry over into the next level load.
  SetLevelLoadSkipFlag(false);
  GetCameraComponentArray().ResetCameraCategories();
  Input::ResetActionTypeStates();
  GetEffectsLayer().SetFocus(PlayerZeroInstance());
  RemoveLevelPauseHold();
}

void ReloadCurrentUnit() {
  g_reloading = true;
  AddLevelPauseHold();
  // Queued saves are handled while the level still stands, before the teardown removes what they
  // would record.
  ProcessPendingSaves();
  DetachPlayerLinks();
  // The teardown detaches again, finds the links already cleared and adds nothing.
  TearDownForRestore(true, false, false);
  RestoreGameState(true, false, true, false, false);
  ReattachPlayerLinks();
  RemoveLevelPauseHold();
  PushPauseMenuIfNotified();
  g_reloading = false;
}

void RestoreAfterSessionChange() {
  AddLevelPauseHold();
  // Nothing is detached here, so there is nothing to reattach. The player records are restored,
  // but the place comes from placePlayer and a reset spawn state, not from saved data.
  TearDownForRestore(false, false, true);
  RestoreGameState(false, false, true, false, true);
  RemoveLevelPauseHold();
  PushPauseMenuIfNotified();
}

}  // namespace zyn
