#include "game/shell/frame/GameFrame.h"

#include "engine/core/pause/PauseManager.h"
#include "game/actiongraph/ActionGraphManager.h"
#include "engine/world/WorldLayer.h"
#include "game/shell/input/Input.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/startup/Benchmark.h"
#include "game/shell/timing/FrameTiming.h"
#include "game/ui/MenuLayer.h"

namespace zyn {

namespace {

// The game systems of the frame, as far as they exist: the level logic.
void UpdateGameSystems() { ActionGraphManager::Get().Update(); }

void RunWorldFrame(GameFlowState& state) {
  if (state.worldState != kWorldPausedOrLoading && !(state.flagsC & kFlagsCWorldClockStopped))
    state.worldClockMs += state.frameMs;
  if (state.frameCounter > 0 && PauseManager::Exists()) GetPauseManager()->Update();
  if (state.worldState == kWorldPausedOrLoading || state.worldState == kWorldHeldByMenu) {
    if (MenuManager* menus = GetMenuManager()) menus->IdleStep();
    GetWorldLayer().EndDisplayFrame();
    return;
  }
  UpdateGameSystems();
}

}  // namespace

void RunGameFrame(GameFlowState& state) {
  Input::Update(false);
  if (!(state.flagsA & kFlagsAStreamingOnly)) RunWorldFrame(state);
  GetWorldLayer().PumpResourceLoading();
  UpdateFrameTiming();
  ++state.frameCounter;
  if (IsBenchmarkActive()) TickBenchmark();
}

void DrawPlainFrame() {
  WorldLayer& world = GetWorldLayer();
  world.BeginDisplayFrame();
  world.EndDisplayFrame();
}

}  // namespace zyn
