#include "game/shell/level/LevelChange.h"

#include <cstring>

#include "game/shell/loop/GameFlowState.h"
#include "game/shell/tracker/MainTracker.h"

namespace zyn {

void RequestLevelLoad(const char* name, uint8_t kind, bool /*resetScripts*/) {
  GameFlowState& flow = GetGameFlowState();
  if (flow.loadPending) return;
  std::strncpy(flow.nextLevelName, name, kLevelNameSize - 1);
  flow.nextLevelName[kLevelNameSize - 1] = '\0';
  flow.pendingLevelChange = kind;
  flow.loadPending = 1;
}

void RunLevelChange(bool /*resetScripts*/) {
  GameFlowState& flow = GetGameFlowState();
  if (flow.pendingLevelChange == kLevelChangeNone) return;
  flow.pendingLevelChange = kLevelChangeNone;
  GetMainTracker().SetState(MainTracker::kLoadLevel);
}

void LoadPendingLevel() {
  GameFlowState& flow = GetGameFlowState();
  flow.loadPending = 0;
  flow.frameCounter = 0;
  flow.flagsB &= ~kFlagsBLevelLoadStarted;
  MainTracker& tracker = GetMainTracker();
  if (tracker.currentState == MainTracker::kLoadLevel) tracker.SetState(MainTracker::kPlayGame);
}

void BeginLoadingScreen() { GetGameFlowState().loadingScreenHold = 0; }
void EndLoadingScreen() {}
void RunLoadingFrame() {}
void PreloadPlayerObject(bool /*preload*/) {}
void ReleasePreloadedPlayerObject() {}
void ReleaseGameModeData() {}
void CompactGameMemory() {}

}  // namespace zyn
