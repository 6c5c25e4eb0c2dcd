// A local player's control step, the first of her frame's own steps: her instinct input, her
// progression, her markup volumes, her camera frame, and the frame rows of her stick while its
// frame is off, taken from her transform so that framed directions follow her body.

#include "engine/core/math/Matrix.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "game/player/Player.h"
#include "game/player/services/input/PlayerControlState.h"
#include "game/player/stick/PlayerStickInput.h"

namespace zyn {

namespace player_control_step {

Vector3 Row(const Matrix& matrix, int row, float sign) {
  return {sign * matrix.m[row][0], sign * matrix.m[row][1], sign * matrix.m[row][2], sign * matrix.m[row][3]};
}

}  // namespace player_control_step

void Player::ControlStep(float seconds) {
  namespace step = player_control_step;
  if (instance != nullptr) instinct.Read(ReadControl(*instance, kControlInstinct).IsDown());
  progression.Update(seconds);
  UpdateMarkupVolumes(false);
  UpdateCameraOverride();
  if (stickInput == nullptr || stickInput->frameDesc.mode != StickFrameDesc::kModeOff) return;
  const TransformComponent* transform = TransformComponent::Of(instance);
  if (transform == nullptr || transform->current == nullptr) return;
  // Her forward axis is the negated second row, her right the negated first.
  const Matrix& matrix = *transform->current;
  stickInput->SetFrameRows(step::Row(matrix, 1, -1.0f), step::Row(matrix, 0, -1.0f), step::Row(matrix, 2, 1.0f),
                           step::Row(matrix, 3, 1.0f));
}

}  // namespace zyn
