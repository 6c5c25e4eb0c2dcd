#include "game/shell/input/GamePlayerFrameShell.h"

#include "game/player/Player.h"
#include "game/player/services/input/PlayerFrameShell.h"
#include "game/shell/input/Input.h"
#include "game/shell/input/PlayerInput.h"
#include "game/shell/input/PlayerStickFrame.h"

namespace zyn {

namespace game_player_frame_shell {

// The stick feed's axes: x and y of her two sticks.
constexpr int kStickAxes = 4;

// The input state of her device while her input binding is active: a replica has no
// binding, and hers is active once her device has an input state.
PlayerInput* BoundInput(Instance& instance) {
  const Player* player = Player::Of(&instance);
  if (player == nullptr || player->controlKind == Player::kControlRemote) return nullptr;
  return Input::GetPlayerInput(player->GetInputDeviceIndex());
}

class GamePlayerFrameShell final : public LeastPlayerFrameShell {
 public:
  bool ReadStickAxes(Instance& instance, float axes[4]) override {
    if (BoundInput(instance) == nullptr) return false;
    for (int axis = 0; axis < kStickAxes; ++axis) axes[axis] = Input::GetAxisValue(axis);
    return true;
  }
  // Her device maps its stick directions through the two axes (the third zero): they are
  // its view basis.
  bool SetControlAxes(Instance& instance, const Vector3& first, const Vector3& second) override {
    PlayerInput* input = BoundInput(instance);
    if (input == nullptr) return false;
    StickFrameOf(Player::Of(&instance)->GetInputDeviceIndex()).GiveControlAxes(*input, first, second);
    return true;
  }
};

}  // namespace game_player_frame_shell

PlayerFrameShell& GetGamePlayerFrameShell() {
  static game_player_frame_shell::GamePlayerFrameShell shell;
  return shell;
}

void InstallGamePlayerFrameShell() { PlayerFrameShellSlot().Install(GetGamePlayerFrameShell()); }

}  // namespace zyn
