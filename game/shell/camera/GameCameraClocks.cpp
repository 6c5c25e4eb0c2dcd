/*
 * Answers the camera layer's questions about time, input mode, stick and display by reading the
 * shell's state afresh at each call, so no value is cached here. One object serves every caller.
 */
#include "game/shell/camera/GameCameraClocks.h"

#include "engine/camera/CameraHostServices.h"
#include "engine/camera/components/PlayerControls.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/shell/input/InputMode.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/shell/PCGameShell.h"

namespace zyn {

namespace {

// The controls' stick that moves the player (stick 0 is the look stick).
constexpr int32_t kMoveStick = 1;

class ShellCameraClocks final : public CameraShellServices {
 public:
  float GameFrameStep() override { return GetGameFlowState().gameFrameScale; }
  float RealFrameStep() override { return GetGameFlowState().rawFrameScale; }
  uint32_t GameTimeMs() override { return GetGameFlowState().worldClockMs; }
  uint32_t FrameTimeMs() override { return GetGameFlowState().totalClockMs; }
  bool IsKeyboardMouseActive() override { return GetInputMode().keyboardMouse; }
  float PlayerMoveStickMagnitude(const Instance& instance) override {
    const Player* player = GetPlayerList().FindPlayerOf(instance);
    // An instance without a player, or a player whose own controls are not made yet, reads as a
    // stick at rest.
    if (player == nullptr || player->ownControls == nullptr) return 0.0f;
    return player->ownControls->StickMagnitude(kMoveStick);
  }
  float DisplayAspectRatio() override {
    // While there is no shell the camera gets its own default aspect ratio.
    PCGameShell* shell = GetPCGameShell();
    return shell != nullptr ? shell->GetAspectRatio() : CameraRenderServices::kDefaultAspectRatio;
  }
};

}  // namespace

CameraShellServices& GameCameraClocks() {
  static ShellCameraClocks clocks;
  return clocks;
}

}  // namespace zyn
