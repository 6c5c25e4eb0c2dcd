#include "game/shell/timing/GameShellNeighbour.h"

#include "engine/instance/FrameTimeScale.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/save/SaveRequests.h"
#include "game/shell/timing/FrameTiming.h"

namespace zyn {

namespace {

class GameShellNeighbour final : public ShellNeighbour {
 public:
  uint32_t GameClockMs() override { return GetGameFlowState().worldClockMs; }
  // A frame of the timing is either a paused (16 ms) or a full (33 ms) one.
  uint32_t FrameDurationMs() override {
    return GetGameFlowState().frameMs <= kPausedFrameMs ? kPausedFrameMs : kFixedStepMs;
  }
  float FrameTime() override { return GetFrameTimeScale().Get(); }
  void RequestGameSave() override { zyn::RequestGameSave(); }
};

}  // namespace

void InstallGameShellNeighbour() {
  static GameShellNeighbour shell;
  ShellNeighbourSlot().Install(shell);
}

}  // namespace zyn
