#include "engine/core/log/Log.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/resource/SectionLoaderStep.h"
#include "engine/world/WorldLayer.h"
#include "game/player/records/PlayerLevelSteps.h"
#include "game/shell/frame/GameFrame.h"
#include "game/shell/level/LevelChange.h"
#include "game/shell/level/LevelSteps.h"
#include "game/shell/shell/PCGameShell.h"

namespace zyn {

namespace {
bool g_abortPlayerWait = false;  // main thread only

bool IsRenderDeviceReady() { return g_renderDevice == nullptr || g_renderDevice->IsReadyAfterLoad(); }
}  // namespace

bool WaitForLoading(bool drawFrames) {
  WorldLayer& world = GetWorldLayer();
  for (;;) {
    StepSectionLoader(kSectionLoaderBudget);
    if (drawFrames) {
      SleepBetweenLoadingFrames();
      RunLoadingFrame();
    }
    if (!world.PumpResourceLoading()) break;
    if (!IsShellRunning()) break;
  }
  return IsShellRunning();
}

void WaitForPlayers(bool drawFrames) {
  if (!WaitForLoading(drawFrames)) return;
  g_abortPlayerWait = false;
  WorldLayer& world = GetWorldLayer();
  PlayerLevelSteps& players = GetPlayerLevelSteps();
  // The players the wait is for: offline no session manager announces the session a level
  // starts, so the wait runs the player-info list's session change itself.
  players.OnSessionChange();
  for (;;) {
    world.PumpResourceLoading();
    if (drawFrames) {
      SleepBetweenLoadingFrames();
      RunLoadingFrame();
    }
    players.Step();
    if (!players.IsTrackedObjectWaiting() && players.PlayerCount() > 0) break;
    // A level with neither a start point nor a placed character queues no player offline:
    // waiting for one would never end.
    if (!players.IsPlayerExpected() && players.PlayerCount() == 0) {
      Log("Level start: no player start point or placed character; the level runs without a player");
      break;
    }
    if (!IsShellRunning() || g_abortPlayerWait) break;
  }
  g_abortPlayerWait = false;
}

void AbortPlayerWait() { g_abortPlayerWait = true; }

// Until nothing is pending, every focus point's unit is loaded and the device is ready.
void WaitForStreamingAndDevice() {
  WorldLayer& world = GetWorldLayer();
  while (IsShellRunning()) {
    const bool pending = world.PumpResourceLoading();
    if (!pending && world.AreFocusPointsLoaded() && IsRenderDeviceReady()) break;
    SleepBetweenLoadingFrames();
    RunLoadingFrame();
  }
}

void WaitForRenderReady(bool wait, bool skip) {
  RebuildStreamingFocus();
  if (wait && !skip) WaitForStreamingAndDevice();
  if (IsShellRunning() && g_renderDevice != nullptr) g_renderDevice->OnLevelLoaded();
}

}  // namespace zyn
