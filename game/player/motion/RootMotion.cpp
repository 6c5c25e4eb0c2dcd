// Her animation moves and turns her: the translation and the turn her first layer's root track
// made over the frame's advance are taken from the layer (so her root bone does not carry them
// as well); the translation moves her instance, turned from her own frame into the world's, and
// the turn then turns her, each unless the request she plays leaves that channel to her own
// motion (its root-motion mode).
#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Quaternion.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/PlayerFrame.h"
#include "game/player/motion/PlayerMotionState.h"
#include "game/player/services/PlayerAnimationService.h"

namespace zyn {

namespace root_motion {

// A turn whose vector part lies within this of zero on every axis is none.
constexpr float kNoTurn = 1.0f / 16384.0f;

bool IsTurn(const Quaternion& q) {
  return std::fabs(q.x) > kNoTurn || std::fabs(q.y) > kNoTurn || std::fabs(q.z) > kNoTurn;
}

}  // namespace root_motion

void Player::ApplyRootMotion() {
  using namespace root_motion;
  const RootMotionStep step = GetPlayerAnimation().TakeRootMotion(*instance);
  PlayerFrameCounts& counts = GetPlayerFrameCounts();
  if (!step.translation.IsNearZero()) {
    const Vector3 world = forceTable.ToWorld(step.translation);
    const Vector3 before = instance->position;
    const Vector3& after = MoveBy(world, kSourceAnimation);
    // A request that leaves her translation to her forces holds the root's step back.
    const Vector3 moved = {after.x - before.x, after.y - before.y, after.z - before.z, 0.0f};
    if (!moved.IsNearZero()) {
      ++counts.rootMotionFrames;
      counts.rootMotionDistance += moved.Length();
    }
  }
  if (!IsTurn(step.rotation)) return;
  // The turn is the root's, in her own frame: her orientation becomes her facing then the turn.
  Quaternion facing;
  QuaternionFromEuler(&facing, instance->rotation);
  Quaternion turned;
  QuaternionMultiply(&turned, facing, step.rotation);
  Euler angles;
  angles.FromQuaternion(turned);
  const Euler before = instance->rotation;
  const Euler delta = {WrapAnglePi(angles.x - before.x), WrapAnglePi(angles.y - before.y),
                       WrapAnglePi(angles.z - before.z), before.order};
  // A request that leaves her turning to her own motion holds the turn back.
  const float yaw = std::fabs(WrapAnglePi(RotateBy(delta, kSourceAnimation).z - before.z));
  if (!(yaw > kNoTurn)) return;
  ++counts.rootTurnFrames;
  counts.rootTurn += yaw;
}

}  // namespace zyn
