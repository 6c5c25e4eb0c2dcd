/*
 * Answers the gameplay components' questions about clocks, frame times and scale from the
 * game-flow record and the frame time scale, read anew at each call.
 */
#include "game/shell/timing/GameShellNeighbour.h"

#include "engine/instance/FrameTimeScale.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/save/SaveRequests.h"
#include "game/shell/timing/FrameTiming.h"

namespace zyn {

namespace {

constexpr float kTimeScaleOne = 4096.0f;

class GameShellNeighbour final : public ShellNeighbour {
 public:
  // The names cross over: the record's worldClockMs is the game clock here, and its gameClockMs is
  // the play clock.
  uint32_t GameClockMs() override { return GetGameFlowState().worldClockMs; }
  uint32_t PlayClockMs() override { return GetGameFlowState().gameClockMs; }
  uint32_t RealClockMs() override { return GetGameFlowState().totalClockMs; }
  uint32_t FrameCounter() override { return GetGameFlowState().frameCounter; }
  uint32_t FrameMs() override { return GetGameFlowState().frameMs; }
  // The flow's integer scale is fixed-point (0x1000 = 1.0).
  float TimeScale() override { return static_cast<float>(GetGameFlowState().timeMultiplier) / kTimeScaleOne; }
  // A frame of the timing is either a paused (16 ms) or a full (33 ms) one.
  uint32_t FrameDurationMs() override {
    // 16 ms or less gives 16 and anything longer gives 33: 8 becomes 16, 20 becomes 33.
    return GetGameFlowState().frameMs <= kPausedFrameMs ? kPausedFrameMs : kFixedStepMs;
  }
  float FrameTime() override { return GetFrameTimeScale().Get(); }
  // Without the zyn:: the method would call itself.
  void RequestGameSave() override { zyn::RequestGameSave(); }
};

}  // namespace

void InstallGameShellNeighbour() {
  static GameShellNeighbour shell;
  ShellNeighbourSlot().Install(shell);
}

}  // namespace zyn
