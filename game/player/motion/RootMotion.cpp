// Her animation moves her: the translation her first layer's root track made over the frame's
// advance is taken from the layer (so her root bone does not carry it as well) and moves her
// instance, turned from her own frame into the world's.
#include <cmath>

#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/PlayerFrame.h"
#include "game/player/motion/PlayerMotionState.h"
#include "game/player/services/PlayerAnimationService.h"

namespace zyn {

namespace root_motion {
// A root motion within this of zero on every axis is none.
constexpr float kNoMotion = 1.0f / 16384.0f;

bool IsNone(const Vector3& v) {
  return std::fabs(v.x) < kNoMotion && std::fabs(v.y) < kNoMotion && std::fabs(v.z) < kNoMotion;
}
}  // namespace root_motion

void Player::ApplyRootMotion() {
  const Vector3 local = GetPlayerAnimation().TakeRootMotion(*instance);
  if (root_motion::IsNone(local)) return;
  const Vector3 world = forceTable.ToWorld(local);
  MoveBy(world, kSourceAnimation);
  PlayerFrameCounts& counts = GetPlayerFrameCounts();
  ++counts.rootMotionFrames;
  counts.rootMotionDistance += std::sqrt(world.x * world.x + world.y * world.y + world.z * world.z);
}

}  // namespace zyn
