#include "game/shell/input/GamePlayerFrameShell.h"

#include "game/player/Player.h"
#include "game/player/services/PlayerFrameShell.h"
#include "game/shell/input/Input.h"

namespace zyn {

namespace {

// The stick feed's axes: x and y of her two sticks.
constexpr int kStickAxes = 4;

class GamePlayerFrameShell final : public LeastPlayerFrameShell {
 public:
  bool ReadStickAxes(Instance& instance, float axes[4]) override {
    // A replica has no input binding; hers is active once her device has an input state.
    const Player* player = Player::Of(&instance);
    if (player == nullptr || player->controlKind == Player::kControlRemote) return false;
    if (Input::GetPlayerInput(player->GetInputDeviceIndex()) == nullptr) return false;
    for (int axis = 0; axis < kStickAxes; ++axis) axes[axis] = Input::GetAxisValue(axis);
    return true;
  }
};

}  // namespace

PlayerFrameShell& GetGamePlayerFrameShell() {
  static GamePlayerFrameShell shell;
  return shell;
}

void InstallGamePlayerFrameShell() { PlayerFrameShellSlot().Install(GetGamePlayerFrameShell()); }

}  // namespace zyn
