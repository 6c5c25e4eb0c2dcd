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
  zyn::OLAPI::Set(&online);
  Calls().clear();
}

LoopLayers::~LoopLayers() {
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
  zyn::OLAPI::Set(nullptr);
}

FrameLayers::FrameLayers() {
  zyn::CameraComponentArray::Set(&cameras);
  zyn::SetGameRender(&render);
  zyn::SetUiMenuStateManager(&menuStates);
  zyn::SetMenuManager(&menus);
  zyn::NetManager::SetInstance(&net);
  zyn::GameRulesManager::SetInstance(&rules);
  zyn::MultiplayerAdaptationManager::SetInstance(&adaptation);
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
  zyn::CameraComponentArray::Set(nullptr);
  zyn::SetGameRender(nullptr);
  zyn::SetUiMenuStateManager(nullptr);
  zyn::SetMenuManager(nullptr);
  zyn::NetManager::SetInstance(nullptr);
  zyn::GameRulesManager::SetInstance(nullptr);
  zyn::MultiplayerAdaptationManager::SetInstance(nullptr);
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
  zyn::SetScriptManager(&scripts);
  zyn::SetGarbageCollector(&collector);
  zyn::SetMenuManager(&menus);
  zyn::SetUiMenuStateManager(&menuStates);
  zyn::SetFlashManager(&flash);
  zyn::SetMovieLayer(&movies);
  zyn::NetManager::SetInstance(&net);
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
  zyn::SetScriptManager(nullptr);
  zyn::SetGarbageCollector(nullptr);
  zyn::SetMenuManager(nullptr);
  zyn::SetUiMenuStateManager(nullptr);
  zyn::SetFlashManager(nullptr);
  zyn::SetMovieLayer(nullptr);
  zyn::NetManager::SetInstance(nullptr);
  zyn::SetStreamUnitFiles(nullptr);
  zyn::CameraComponentArray::Set(nullptr);
  zyn::ResetStreamUnits();
  zyn::GetMainTracker().Reset();
  zyn::ResetGameFlowState();
}

}  // namespace test
