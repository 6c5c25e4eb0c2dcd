/*
 * Level changes happen in two halves: a request fills in GameFlowState, and a later RunLevelChange
 * acts on it. RequestLevelLoad stores the next name and hands over to StartLevelChange, which
 * resets pause, player and sound leftovers and records the pending kind. RunLevelChange reads that
 * kind, tears down as much as it calls for and moves the tracker to LoadLevel for kinds 2, 3, 4
 * and 6. The teardown goes in stages, from the level's systems through its progress to the world's
 * objects, and the kind decides which stages run.
 */
#include "game/shell/level/LevelChange.h"

#include <cctype>

#include "engine/camera/components/CameraComponentArray.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/pause/PauseManager.h"
#include "engine/core/variables/VariableTable.h"
#include "engine/fx/EffectsLayer.h"
#include "engine/fx/FXComponent.h"
#include "engine/script/ScriptManager.h"
#include "engine/script/variables/PersistentVariableStore.h"
#include "engine/sound/SoundLayer.h"
#include "engine/instance/lifecycle/CheckpointRecord.h"
#include "engine/world/GameInformation.h"
#include "engine/world/WorldLayer.h"
#include "game/actiongraph/ActionGraphManager.h"
#include "game/components/GameplayLayer.h"
#include "game/net/rules/GameRulesManager.h"
#include "game/net/session/NetSessionQueries.h"
#include "game/npc/NpcLayer.h"
#include "game/npc/markers/UnitAiRegistry.h"
#include "game/physics/PhysicsSummary.h"
#include "game/player/records/PlayerLevelSteps.h"
#include "game/player/records/PlayerLevelLog.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/senses/TrackedObjects.h"
#include "game/render/GameRender.h"
#include "game/render/RenderGlue.h"
#include "game/render/vision/VisionMode.h"
#include "game/shell/data/GameModeSelection.h"
#include "game/shell/frame/GameFrame.h"
#include "game/shell/input/Input.h"
#include "game/shell/level/LevelSteps.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/net/rules/NoticeableActionManager.h"
#include "game/shell/save/SaveSystem.h"
#include "game/shell/shell/PCGameShell.h"
#include "game/shell/telemetry/GameMetrics.h"
#include "game/shell/timing/FrameTiming.h"
#include "game/shell/tracker/MainTracker.h"
#include "game/ui/FlashManager.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/map/BaseCampRegistry.h"
#include "game/ui/map/MissionObjectiveManager.h"

namespace zyn {

namespace {

bool g_keepPlayer = false;  // main thread only

// Step 1 to 5 of the teardown: what every torn-down kind resets.
void TearDownLevelSystems(GameFlowState& state, bool resetScripts) {
  WorldLayer& world = GetWorldLayer();
  GetEffectsLayer().ClearFadeChannels();
  world.SetClearColour(0.0f, 0.0f, 0.0f);
  DrawPlainFrame();
  DrawPlainFrame();

  GetScriptManager().DetachAllThreads();
  CollectGarbageUntilSettled();
  // In this function the flag only chooses between stopping the level sounds and a white clear
  // colour; the script threads are detached either way.
  if (resetScripts)
    GetSoundLayer().StopLevelSounds();
  else
    world.SetClearColour(1.0f, 1.0f, 1.0f);

  Input::ResetState();
  GetGameplayLayer().ResetLevelState();
  world.ResetUnitState();
  world.ResetWorldClock(0.0f);
  // Must come before the player list is reset on the next line, while there are still players to
  // log.
  LogPlayersAtLevelEnd();
  GetPlayerLevelSteps().ResetPlayerList();
  GetTrackedObjects().Clear();
  ClearAiAreaTable();
  world.ResetInstances();
  GetMenuManager().ResetLevel(0);
  GetGameplayLayer().ResetInteractComponents();
  GetNpcLayer().Reset();
  ResetAiRuntimeState();
  GetCameraComponentArray().ResetCameraCategories();

  GameMetrics::SendUsageAndFlush();

  GetEffectsLayer().ResetEmitters();
  DestroyAllFXComponents();  // no effect component outlives its level
  GetGameplayLayer().Reset();
  ActionGraphManager::Get().DestroyAllGraphs();
  ResetEventSystem(kRenderGlueFrameSeconds);
  GetRenderGlue().Reset(kRenderGlueFrameSeconds);
  // Logged after the instances, components and effects are reset, so what shows up here has
  // outlived them.
  LogPhysicsLeftovers();
  if (PCGameShell* shell = GetPCGameShell()) shell->ResetAspect();
  GetFlashManager().Reset();
  // Menu level 0 was reset earlier, before the NPC and effect resets; 1 to 3 follow once the Flash
  // manager has been reset.
  for (int32_t which = 1; which <= 3; ++which) GetMenuManager().ResetLevel(which);
  SyncFileSystem();
  state.flagsB &= ~kFlagsBLevelRestart;
  GetRenderGlue().ResetRenderOverrides();
}

// Step 7: the unit activation, objectives, camps and the player-info list.
void ResetLevelProgress() {
  GetWorldLayer().ResetUnitActivation();
  GetMissionObjectiveManager().Reset();
  GetBaseCampRegistry().ResetStates();
  GetPlayerLevelSteps().Reset();
}

// Step 8: the world's objects and the global variables.
void ResetWorldObjects() {
  WorldLayer& world = GetWorldLayer();
  world.ResetObjects();
  // Destroying and recreating the table drops the variables themselves, not just their values.
  DestroyGlobalVariableTable();
  CreateGlobalVariableTable();
  world.ResetNamedValueComponents();
}

void ClearGameInfoPosition() {
  GameInformation& info = GetGameInformation();
  info.positionWords[0] = 0;
  info.positionWords[1] = 0;
  info.flagByte = 0;
}

// Kind 4 stops after the systems stage. Kind 3 skips the progress reset but still resets the
// world's objects, kind 6 resets both, and kinds 1 and 2 also clear the player slots, the saved
// state and the persistent variables.
void TearDownLevel(GameFlowState& state, uint8_t kind, bool resetScripts) {
  TearDownLevelSystems(state, resetScripts);
  switch (kind) {
    case kLevelChangeUnitLoad:
    case kLevelChangeInPlace:
      // Returning here also skips the worldState change and the memory compaction below.
      return;  // the AI and unit stages stay
    case kLevelChangeReloadUnit:
      break;
    case kLevelChangeRestoreSave:
      ResetLevelProgress();
      break;
    default:
      GetGameInformation().ResetPlayerSlots();
      ClearGameInfoPosition();
      ResetSavedState(!IsNetSessionActive());
      GetPersistentVariableStore().Reset();  // a new game starts with no persistent variables
      ResetLevelProgress();
      break;
  }
  ResetWorldObjects();
  state.worldState = kWorldPlay;
  CompactGameMemory();
  CompactGameMemory();
}

}  // namespace

void RequestLevelLoad(const char* name, GameFlowState& state, uint8_t kind, bool stopSounds) {
  // StartLevelChange sets loadPending, so a second request made before it is cleared changes
  // nothing, not even the stored name.
  if (state.loadPending) return;
  WaitForLoading(false);
  GetVisionMode().Reset();
  if (stopSounds) GetSoundLayer().StopLevelSounds();
  uint32_t length = 0;
  if (name != nullptr) {
    // Stopping at kLevelNameSize - 1 leaves room for the terminator, and longer names are cut.
    // "OceanVista" is stored as "oceanvista" with the terminator at index 10; a null name is
    // stored as an empty one. The unsigned char cast is needed because tolower is undefined for
    // negative values other than EOF.
    for (; name[length] != '\0' && length < kLevelNameSize - 1; ++length)
      state.nextLevelName[length] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[length])));
  }
  state.nextLevelName[length] = '\0';
  // Passing true stops the level sounds and resets the sound layer in any case, so stopSounds only
  // adds an earlier stop.
  StartLevelChange(kind, true);
}

// Only records the change and clears leftovers; the world stays up until RunLevelChange. A direct
// call leaves nextLevelName as it was.
void StartLevelChange(uint8_t kind, bool resetSound) {
  GameFlowState& state = GetGameFlowState();
  if (PauseManager* pause = GetPauseManager()) pause->Reset();
  GetPlayerLevelSteps().ResetPerPlayerState();
  DiscardCheckpointRecord();
  if (resetSound) {
    GetSoundLayer().StopLevelSounds();
    GetSoundLayer().Reset();
  }
  // RunLevelChange sets this flag when it carries out a restart, so while it stays set a further
  // restart becomes kind 5 and skips the teardown.
  if (kind == kLevelChangeRestart && GetSaveFlag64()) kind = kLevelChangeInPlace;
  state.worldState = kWorldPlay;
  state.loadPending = 1;
  state.pendingLevelChange = kind;
  GetMenuManager().ReleaseMultiplayerData();
  ReleaseGameModeData();
  GetTrackedObjects().Clear();
}

// Kind 0 is not filtered out and would get the full teardown, so callers must check that a change
// is pending first.
void RunLevelChange(MainTracker& tracker, GameFlowState& state, bool resetScripts) {
  const uint8_t kind = state.pendingLevelChange;
  // Kind 5 lets the frame run on and kind 7 draws plain frames: neither tears down.
  if (kind != kLevelChangeInPlace && kind != kLevelChangeRestartFrames) TearDownLevel(state, kind, resetScripts);
  switch (kind) {
    case kLevelChangeRestart:
      // The flag is set after the teardown, which resets the saved state. Switching to kind 7
      // makes later calls draw plain frames instead of tearing down again.
      SetSaveFlag64();
      state.pendingLevelChange = kLevelChangeRestartFrames;
      break;
    case kLevelChangeLoad:
      tracker.SetState(MainTracker::kLoadLevel);
      break;
    case kLevelChangeReloadUnit:
      tracker.SetState(MainTracker::kLoadLevel);
      RestoreSavedState(false, true);
      state.flagsC &= ~kFlagsCReloadUnit;
      // This kind finishes its restore here and clears itself, while kinds 2, 4 and 6 leave their
      // pending kind set.
      state.pendingLevelChange = kLevelChangeNone;
      break;
    case kLevelChangeUnitLoad:
      // The teardown returned early for this kind, before the branch that clears the position, so
      // it is done here.
      ClearGameInfoPosition();
      tracker.SetState(MainTracker::kLoadLevel);
      break;
    case kLevelChangeRestoreSave:
      tracker.SetState(MainTracker::kLoadLevel);
      RestoreSavedState(true, false);
      break;
    case kLevelChangeRestartFrames:
      Input::Update(false);
      UpdateFrameTiming();
      DrawPlainFrame();
      break;
    default:
      break;
  }
  // Reached for every kind, so with kind 7 the renderer is reset on each call.
  GetGameRender().LevelReset();
}

void ReleaseGameModeData() {
  GameRulesManager& rules = GameRulesManager::GetInstance();
  rules.ReleaseResourceHolder();
  // The check and the release concern the current rules, so both come before rules.Reset().
  if (CurrentRulesHaveMainResource()) {
    GetMenuManager().ReleaseRulesMainResource();
  }
  rules.Reset();
  ReleaseGameModeResources();
  GetNoticeableActionManager().ClearDefinitions();
  GetMissionObjectiveManager().Release();
  GetBaseCampRegistry().Clear();
  NpcLayer& npcs = GetNpcLayer();
  if (npcs.IsCorpseSenseTableFilled()) npcs.ClearCorpseSenseTable();
}

void CompactGameMemory() {
  CollectGarbageUntilSettled();
  GetPlayerLevelSteps().ShrinkSideArrays(384, 192);
  DrawBlackFrames();
}

void DiscardCheckpointRecord() {
  // Creating first means Destroy has a record to work on whether or not one existed.
  DP_Checkpts::Create();
  DP_Checkpts::Destroy();
}

void ClearAiAreaTable() {
  AiAreaTable& table = GetAiAreaTable();
  // The loop has no increment because Erase returns the next iterator. The table holds plain
  // pointers, so each record is deleted here, after its handles are reset and before its entry
  // goes.
  for (auto it = table.Begin(); it != table.End();) {
    AiAreaRecord* record = it->value;
    for (bfx::AreaHandle& handle : record->handles) handle.Reset();
    delete record;
    it = table.Erase(it);  // the bucket count falls to 1 with the last record
  }
}

void SetKeepPlayerFlag(bool on) { g_keepPlayer = on; }
bool GetKeepPlayerFlag() { return g_keepPlayer; }

}  // namespace zyn
