// Her animation moves her: the translation her first layer's root track made over the frame's
// advance is taken from the layer (so her root bone does not carry it as well) and moves her
// instance, turned from her own frame into the world's, unless the request she plays leaves her
// translation to her forces (its root-motion mode).
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/PlayerFrame.h"
#include "game/player/motion/PlayerMotionState.h"
#include "game/player/services/PlayerAnimationService.h"

namespace zyn {

void Player::ApplyRootMotion() {
  const Vector3 local = GetPlayerAnimation().TakeRootMotion(*instance);
  if (local.IsNearZero()) return;  // none on any axis
  const Vector3 world = forceTable.ToWorld(local);
  const Vector3 before = instance->position;
  const Vector3& after = MoveBy(world, kSourceAnimation);
  // A request that leaves her translation to her forces holds the root's step back.
  const Vector3 moved = {after.x - before.x, after.y - before.y, after.z - before.z, 0.0f};
  if (moved.IsNearZero()) return;
  PlayerFrameCounts& counts = GetPlayerFrameCounts();
  ++counts.rootMotionFrames;
  counts.rootMotionDistance += moved.Length();
}

}  // namespace zyn
