#include "tests/support/RecordingSets.h"

#include "engine/core/pause/PauseManager.h"
#include "engine/world/GameInformation.h"
#include "game/player/PlayerLayer.h"
#include "game/shell/level/LevelChange.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/save/SaveSystem.h"
#include "game/shell/tracker/MainTracker.h"

namespace test {

namespace {

// The arrays the in-game frame walks.
const char* const kFrameArrayLabels[] = {
    "HealthComponentArray",           "PortableComponentArray",       "InteractComponentArray",
    "PhysicsJointComponentArray",     "NpcComponentArray",            "AiControllerComponentArray",
    "SquadComponentArray",            "SpatialAwarenessComponentArray", "WeaponComponentArray",
    "ProjectileComponentArray",       "ImpaleComponentArray",         "ProxyComponentArray",
    "RagdollComponentArray",          "BendieComponentArray",         "FlammableComponentArray",
    "SensibleComponentArray",         "InventoryMemberComponentArray", "InventoryComponentArray",
    "HardAccessoryComponentArray",    "CapabilitiesComponentArray",   "FlagComponentArray",
    "ConsumableComponentArray",       "NetSyncComponentArray",        "DestructibleComponentArray",
    "RigidbodyComponentArray",        "ClothComponentArray",          "SurvivalInstinctComponentArray",
    "AsymmetricSurvivalInstinctComponentArray", "AdrenalineModeComponentArray", "SeeThroughComponentArray",
    "DynamicMarkupComponentArray",    "AnimatedComponentArray"};

}  // namespace

LoopLayers::LoopLayers() {
  zyn::SetSoundLayer(&sound);
  zyn::SetWorldLayer(&world);
  zyn::SetScriptManager(&scripts);
  zyn::SetGarbageCollector(&collector);
  zyn::SetUiMenuStateManager(&menuStates);
  zyn::SetMenuManager(&menus);
  zyn::SetTextChatDisplayManager(&textChat);
  zyn::NetManager::SetInstance(&net);
  zyn::UserManagerPC::SetInstance(&users);
  zyn::SetMovieLayer(&movies);
  zyn::SetFlashManager(&flash);
  zyn::SetStreamUnitFiles(&units);
  zyn::ResetStreamUnits();
  zyn::SetScriptLayer(&scriptLayer);
  zyn::SetAnimationSystem(&animation);
  zyn::SetRenderGlue(&renderGlue);
  zyn::SetMultibodyClient(&multibody);
  zyn::SetAIMiddleware(&ai);
  zyn::OLAPI::Set(&online);
  Calls().clear();
}

LoopLayers::~LoopLayers() {
  zyn::SetSoundLayer(nullptr);
  zyn::SetWorldLayer(nullptr);
  zyn::SetScriptManager(nullptr);
  zyn::SetGarbageCollector(nullptr);
  zyn::SetUiMenuStateManager(nullptr);
  zyn::SetMenuManager(nullptr);
  zyn::SetTextChatDisplayManager(nullptr);
  zyn::NetManager::SetInstance(nullptr);
  zyn::UserManagerPC::SetInstance(nullptr);
  zyn::SetMovieLayer(nullptr);
  zyn::SetFlashManager(nullptr);
  zyn::SetStreamUnitFiles(nullptr);
  zyn::ResetStreamUnits();
  zyn::SetScriptLayer(nullptr);
  zyn::SetAnimationSystem(nullptr);
  zyn::SetRenderGlue(nullptr);
  zyn::SetMultibodyClient(nullptr);
  zyn::SetAIMiddleware(nullptr);
  zyn::OLAPI::Set(nullptr);
}

FrameLayers::FrameLayers() {
  zyn::SetWorldLayer(&world);
  zyn::SetSoundLayer(&sound);
  zyn::SetPhysicsWorld(&physics);
  zyn::SetMultibodyClient(&multibody);
  zyn::SetAnimationSystem(&animation);
  zyn::SetEffectsLayer(&effects);
  zyn::CameraComponentArray::Set(&cameras);
  zyn::SetCinematicLayer(&cinematics);
  zyn::SetGameRender(&render);
  zyn::SetRenderGlue(&glue);
  zyn::VisionMode::Set(&vision);
  zyn::SetUiMenuStateManager(&menuStates);
  zyn::SetMenuManager(&menus);
  zyn::NetManager::SetInstance(&net);
  zyn::GameRulesManager::SetInstance(&rules);
  zyn::MultiplayerAdaptationManager::SetInstance(&adaptation);
  zyn::SetNpcLayer(&npcs);
  zyn::SetAIMiddleware(&middleware);
  zyn::SetGameplayLayer(&gameplay);
  zyn::SetPlayerInfoList(&playerInfo);
  zyn::SetMissionObjectiveManager(&objectives);
  zyn::ActionGraphManager::SetInstance(&actionGraphs);
  zyn::ClearComponentArrays();
  for (const char* label : kFrameArrayLabels) {
    zyn::ComponentArray& array = zyn::CreateComponentArray(label);
    array.updater = &components;
    zyn::UseComponentSlot(array, 1);
  }
  zyn::GetPlayerLayer().Clear();
  Calls().clear();
}

FrameLayers::~FrameLayers() {
  zyn::ClearComponentArrays();
  zyn::GetPlayerLayer().Clear();
  zyn::SetWorldLayer(nullptr);
  zyn::SetSoundLayer(nullptr);
  zyn::SetPhysicsWorld(nullptr);
  zyn::SetMultibodyClient(nullptr);
  zyn::SetAnimationSystem(nullptr);
  zyn::SetEffectsLayer(nullptr);
  zyn::CameraComponentArray::Set(nullptr);
  zyn::SetCinematicLayer(nullptr);
  zyn::SetGameRender(nullptr);
  zyn::SetRenderGlue(nullptr);
  zyn::VisionMode::Set(nullptr);
  zyn::SetUiMenuStateManager(nullptr);
  zyn::SetMenuManager(nullptr);
  zyn::NetManager::SetInstance(nullptr);
  zyn::GameRulesManager::SetInstance(nullptr);
  zyn::MultiplayerAdaptationManager::SetInstance(nullptr);
  zyn::SetNpcLayer(nullptr);
  zyn::SetAIMiddleware(nullptr);
  zyn::SetGameplayLayer(nullptr);
  zyn::SetPlayerInfoList(nullptr);
  zyn::SetMissionObjectiveManager(nullptr);
  zyn::ActionGraphManager::SetInstance(nullptr);
}

LevelLayers::LevelLayers() {
  units.names = {"oceanvista", "den97"};
  world.objectIds = {{"veskathandry", 7}};  // the player object
  zyn::ResetGameFlowState();
  zyn::GetMainTracker().Reset();
  zyn::ResetStreamUnits();
  zyn::GetGameInformation() = zyn::GameInformation{};
  zyn::GetPlayerLayer().Clear();
  zyn::SetWorldLayer(&world);
  zyn::SetScriptManager(&scripts);
  zyn::SetGarbageCollector(&collector);
  zyn::SetSoundLayer(&sound);
  zyn::SetEffectsLayer(&effects);
  zyn::SetMenuManager(&menus);
  zyn::SetUiMenuStateManager(&menuStates);
  zyn::SetPlayerInfoList(&players);
  zyn::SetGameplayLayer(&gameplay);
  zyn::SetNpcLayer(&npcs);
  zyn::SetMultibodyClient(&multibody);
  zyn::SetRenderGlue(&glue);
  zyn::VisionMode::Set(&vision);
  zyn::SetFlashManager(&flash);
  zyn::SetMissionObjectiveManager(&objectives);
  zyn::SetBaseCampRegistry(&camps);
  zyn::SetPhysicsWorld(&physics);
  zyn::SetAnimationSystem(&animation);
  zyn::SetMovieLayer(&movies);
  zyn::NetManager::SetInstance(&net);
  zyn::SetGameNotifier(&notifier);
  zyn::SetStreamUnitFiles(&units);
  notifications = new zyn::NotificationDisplayManagerBase();
  shell = new zyn::PCGameShell(&platform);
  zyn::SetPCGameShell(shell);
  zyn::PauseManager::Create();
  zyn::InitSaveSystem();
  Calls().clear();
}

LevelLayers::~LevelLayers() {
  zyn::ShutdownSaveSystem();
  zyn::PauseManager::Destroy();
  // A fresh shell's update makes the shell count as running again for the next test.
  platform.quitPosted = false;
  zyn::PCGameShell fresh(&platform);
  zyn::SetPCGameShell(&fresh);
  fresh.Update(0.0f);
  zyn::SetPCGameShell(nullptr);
  delete shell;
  delete notifications;
  if (zyn::IsLoadingScreenShown()) zyn::EndLoadingScreen();
  zyn::ReleasePlayerObject();
  zyn::SetKeepPlayerFlag(false);
  zyn::SetWorldLayer(nullptr);
  zyn::SetScriptManager(nullptr);
  zyn::SetGarbageCollector(nullptr);
  zyn::SetSoundLayer(nullptr);
  zyn::SetEffectsLayer(nullptr);
  zyn::SetMenuManager(nullptr);
  zyn::SetUiMenuStateManager(nullptr);
  zyn::SetPlayerInfoList(nullptr);
  zyn::SetGameplayLayer(nullptr);
  zyn::SetNpcLayer(nullptr);
  zyn::SetMultibodyClient(nullptr);
  zyn::SetRenderGlue(nullptr);
  zyn::VisionMode::Set(nullptr);
  zyn::SetFlashManager(nullptr);
  zyn::SetMissionObjectiveManager(nullptr);
  zyn::SetBaseCampRegistry(nullptr);
  zyn::SetPhysicsWorld(nullptr);
  zyn::SetAnimationSystem(nullptr);
  zyn::SetMovieLayer(nullptr);
  zyn::NetManager::SetInstance(nullptr);
  zyn::SetGameNotifier(nullptr);
  zyn::SetStreamUnitFiles(nullptr);
  zyn::CameraComponentArray::Set(nullptr);
  zyn::ResetStreamUnits();
  zyn::GetMainTracker().Reset();
  zyn::ResetGameFlowState();
}

}  // namespace test
