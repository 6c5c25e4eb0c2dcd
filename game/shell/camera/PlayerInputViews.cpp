/*
 * Walks the player list and copies each local player's camera yaw, position and whole matrix into
 * that player's input device, counting the handovers.
 */
#include "game/shell/camera/PlayerInputViews.h"

#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/services/camera/PlayerCameraService.h"
#include "game/shell/input/Input.h"
#include "game/shell/input/PlayerStickFrame.h"

namespace zyn {

namespace player_input_views {
unsigned long long g_given = 0;  // main thread
}  // namespace player_input_views

unsigned long long PlayerCameraViewsGiven() { return player_input_views::g_given; }

void GivePlayersTheirCameraViews() {
  PlayerList& players = GetPlayerList();
  for (uint32_t i = 0; i < players.Count(); ++i) {
    Player& player = players.At(i);
    if (player.controlKind != Player::kControlLocal || player.instance == nullptr) continue;
    PlayerInput* input = Input::GetPlayerInput(player.GetInputDeviceIndex());
    PlayerCameraView camera;
    // The camera is asked only once a device is known; if it has no view to give, the device is
    // left untouched.
    if (input == nullptr || !GetPlayerCameraService().GetView(*player.instance, &camera)) continue;
    const float(&position)[4] = camera.world.m[3];
    SetCameraView(*input, camera.yaw, {position[0], position[1], position[2], 0.0f});
    SetCameraScreen(*input, camera.world);
    // Counts per player, so two local players can add 2 in one frame.
    ++player_input_views::g_given;
  }
}

}  // namespace zyn
