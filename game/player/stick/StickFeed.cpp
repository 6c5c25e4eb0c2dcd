// The frame's feed of the pad into the player's stick input.

#include <algorithm>
#include <iterator>

#include "engine/instance/Instance.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/PlayerOperations.h"
#include "game/player/services/camera/PlayerCameraService.h"
#include "game/player/services/input/PlayerFrameShell.h"
#include "game/player/stick/PlayerStickInput.h"

namespace zyn {

void PlayerStickInput::Feed(float x0, float y0, float x1, float y1) {
  // Raw values: x and previous x of each stick, then y and previous y.
  const float reading[4] = {x0, x1, y0, y1};
  for (uint32_t axis = 0; axis < 4; ++axis) {
    raw[2 * axis + 1] = raw[2 * axis];
    raw[2 * axis] = reading[axis];
  }
  const float step = GetShellNeighbour().FrameTime();
  axisStats[kAxisLeftX].Update(x0, step);
  axisStats[kAxisRightX].Update(x1, step);
  for (PlayerStickInput* input = chainFirst; input != nullptr; input = input->chainNext) {
    if (input->owner != owner) continue;
    if (input != this) std::copy(std::begin(raw), std::end(raw), std::begin(input->raw));
    input->ShapeStick();
    input->Classify(false);
  }
}

uint32_t Player::UpdateStickInput() {
  if (stickInput == nullptr || instance == nullptr) return 0;
  float axes[4] = {};
  GetPlayerFrameShell().ReadStickAxes(*instance, axes);
  stickInput->SetReferenceHeading(instance->rotation.z, false);
  // Outside the world frame the stick's heading is measured from her camera's heading, as a
  // frozen frame's offset measures it.
  PlayerCameraView camera;
  if (GetPlayerCameraService().GetView(*instance, &camera)) stickHeadingBase = camera.yaw;
  stickInput->Feed(axes[0], axes[1], axes[2], axes[3]);
  stickMagnitude = stickInput->current->magnitude;
  if (stickMagnitude != 0.0f) stickHeading = stickInput->current->heading;
  controlHeading = stickInput->GetControlHeading();
  if (stickInput->current->movement == 0.0f) return 0;
  return GetAngleDirectionCode(controlHeading, instance->rotation.z);
}

}  // namespace zyn
