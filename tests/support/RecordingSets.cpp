/*
 * Brings the game's global state to a known start before a test and clears it afterwards. The
 * constructor bodies run once the header's members have put the recorders in their slots, and the
 * destructor bodies run while they are still there, so a layer call made by a reset lands on a
 * recorder and not on the previous layer. Each constructor empties the shared call log last, which
 * drops whatever the set-up recorded.
 */
#include "tests/support/RecordingSets.h"

#include "engine/core/pause/PauseManager.h"
#include "engine/world/GameInformation.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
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
  zyn::ResetStreamUnits();
  Calls().clear();
}

LoopLayers::~LoopLayers() {
  zyn::ResetStreamUnits();
}

FrameLayers::FrameLayers() {
  zyn::ClearComponentArrays();
  for (const char* label : kFrameArrayLabels) {
    // Each table sits on the heap, so the reference registered below stays good when arrays_
    // grows.
    auto& array = arrays_.emplace_back(std::make_unique<zyn::ComponentTable<uint32_t>>());
    array->Construct(label);
    array->updater = &components;
    array->Add(1, 1);
    zyn::RegisterComponentArray(*array);
  }
  zyn::GetPlayerList().Clear();
  Calls().clear();
}

FrameLayers::~FrameLayers() {
  // The registry has to let go of the tables before arrays_ frees them.
  zyn::ClearComponentArrays();
  zyn::GetPlayerList().Clear();
}

LevelLayers::LevelLayers() {
  units.names = {"oceanvista", "den97"};
  world.objectIds = {{"veskathandry", 7}};  // the player object
  zyn::ResetGameFlowState();
  zyn::GetMainTracker().Reset();
  zyn::ResetStreamUnits();
  zyn::GetGameInformation() = zyn::GameInformation{};
  zyn::GetPlayerList().Clear();
  notifications = new zyn::NotificationDisplayManagerBase();
  shell = new zyn::PCGameShell(&platform);
  zyn::SetPCGameShell(shell);
  zyn::PauseManager::Create();
  zyn::InitSaveSystem();
  Calls().clear();
}

LevelLayers::~LevelLayers() {
  // Teardown runs against the order of creation: saves, pause manager, then the shell.
  zyn::ShutdownSaveSystem();
  zyn::PauseManager::Destroy();
  // A fresh shell's update makes the shell count as running again for the next test.
  platform.quitPosted = false;
  zyn::PCGameShell fresh(&platform);
  // This takes the set's own shell out of use, and it is deleted only once no shell is current.
  // The fresh one lives to the end of this body, so it goes before the platform it points to.
  zyn::SetPCGameShell(&fresh);
  fresh.Update(0.0f);
  zyn::SetPCGameShell(nullptr);
  delete shell;
  delete notifications;
  // The constructor does not undo a loading screen, a player object or the keep flag, so the next
  // test relies on these steps.
  if (zyn::IsLoadingScreenShown()) zyn::EndLoadingScreen();
  zyn::ReleasePlayerObject();
  zyn::SetKeepPlayerFlag(false);
  zyn::ResetStreamUnits();
  zyn::GetMainTracker().Reset();
  zyn::ResetGameFlowState();
}

}  // namespace test
