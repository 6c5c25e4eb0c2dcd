/*
 * Converts a direction to Euler angles, keeping the instance's own heading for steep descents,
 * where x and y barely define one.
 */
#include "engine/core/math/Angles.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"

namespace zyn {

Euler Player::EulerFacing(const Vector3& direction) const {
  Euler facing = EulerFromDirection(direction);
  Vector3 unit = direction;
  unit.NormalizeOrZero();
  if (-unit.z > kStraightDownDot && instance != nullptr) facing.z = instance->rotation.z;
  return facing;
}

}  // namespace zyn
