/*
 * Keeps the call log and puts the recording layers in and out of the game's global slots. The
 * recorders append to one shared list through Record, and tests empty it with TakeCalls and search
 * it with HasInOrder and CountOf. LevelLayers resets the global state, installs the layers and
 * clears the log last, so a test starts with no calls from the set-up. Its destructor takes
 * everything out again while the recorders are still alive.
 */
#include "tests/game/shell/level/LevelRecorders.h"

#include <strings.h>

#include <algorithm>
#include <utility>

#include "engine/camera/CameraComponentArray.h"
#include "engine/core/pause/PauseManager.h"
#include "engine/world/GameInformation.h"
#include "game/player/PlayerLayer.h"
#include "game/shell/level/LevelChange.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/save/SaveSystem.h"
#include "game/shell/tracker/MainTracker.h"

namespace leveltest {

// The list is built on first use and shared by every recorder. Callers get a reference, so what
// they append stays in the log.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

void Record(const std::string& call) { Calls().push_back(call); }

// Hands over the old list and leaves an empty one, so the next call to this function sees only
// later records.
std::vector<std::string> TakeCalls() { return std::exchange(Calls(), {}); }

bool HasInOrder(const std::vector<std::string>& calls, const std::vector<std::string>& expected) {
  auto at = calls.begin();
  for (const std::string& step : expected) {
    // The search goes on from behind the last match, so one call cannot serve two steps: "a, b, a"
    // holds "a, a" but not "b, b". An empty expectation is held by any log.
    at = std::find(at, calls.end(), step);
    if (at == calls.end()) return false;
    ++at;
  }
  return true;
}

int CountOf(const std::vector<std::string>& calls, const std::string& call) {
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

int32_t UnitFiles::Find(const char* name) const {
  for (size_t i = 0; i < names.size(); ++i) {
    // Case does not matter: "OceanVista" gives 0 + 10 = 10 and "den97" gives 1 + 10 = 11. An
    // unknown name gives -1.
    if (strcasecmp(names[i].c_str(), name) == 0) return static_cast<int32_t>(i) + 10;
  }
  return -1;
}

LevelLayers::LevelLayers() {
  zyn::ResetGameFlowState();
  zyn::GetMainTracker().Reset();
  zyn::ResetStreamUnits();
  zyn::GetGameInformation() = zyn::GameInformation{};
  zyn::GetPlayerLayer().Clear();
  zyn::SetWorldLayer(&world);
  zyn::SetSoundLayer(&sound);
  zyn::SetEffectsLayer(&effects);
  zyn::SetPlayerInfoList(&players);
  zyn::SetGameplayLayer(&gameplay);
  zyn::SetNpcLayer(&npcs);
  zyn::SetMultibodyClient(&multibody);
  zyn::SetRenderGlue(&glue);
  zyn::VisionMode::Set(&vision);
  zyn::SetMissionObjectiveManager(&objectives);
  zyn::SetBaseCampRegistry(&camps);
  zyn::SetPhysicsWorld(&physics);
  zyn::SetAnimationSystem(&animation);
  zyn::SetGameNotifier(&notifier);
  notifications = new zyn::NotificationDisplayManagerBase();
  shell = new zyn::PCGameShell(&platform);
  zyn::SetPCGameShell(shell);
  zyn::PauseManager::Create();
  zyn::InitSaveSystem();
  Calls().clear();
}

// This body runs before any member is destroyed, so calls made during the shutdown still reach
// living recorders.
LevelLayers::~LevelLayers() {
  zyn::ShutdownSaveSystem();
  zyn::PauseManager::Destroy();
  // A fresh shell's update makes the shell count as running again for the next test.
  platform.quit = false;
  zyn::PCGameShell fresh(&platform);
  zyn::SetPCGameShell(&fresh);
  fresh.Update(0.0f);
  // Emptied before the old shell is deleted and before the local one goes out of scope, so the
  // global pointer refers to neither.
  zyn::SetPCGameShell(nullptr);
  delete shell;
  delete notifications;
  // Ends a screen that a test left shown while the menu recorder is still in its slot.
  if (zyn::IsLoadingScreenShown()) zyn::EndLoadingScreen();
  zyn::ReleasePlayerObject();
  zyn::SetKeepPlayerFlag(false);
  zyn::SetWorldLayer(nullptr);
  zyn::SetSoundLayer(nullptr);
  zyn::SetEffectsLayer(nullptr);
  zyn::SetPlayerInfoList(nullptr);
  zyn::SetGameplayLayer(nullptr);
  zyn::SetNpcLayer(nullptr);
  zyn::SetMultibodyClient(nullptr);
  zyn::SetRenderGlue(nullptr);
  zyn::VisionMode::Set(nullptr);
  zyn::SetMissionObjectiveManager(nullptr);
  zyn::SetBaseCampRegistry(nullptr);
  zyn::SetPhysicsWorld(nullptr);
  zyn::SetAnimationSystem(nullptr);
  zyn::SetGameNotifier(nullptr);
  zyn::ResetStreamUnits();
  zyn::GetMainTracker().Reset();
  zyn::ResetGameFlowState();
}

}  // namespace leveltest
