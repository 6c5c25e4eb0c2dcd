// Her animation moves her: the translation her first layer's root track made over the frame's
// advance is taken from the layer (so her root bone does not carry it as well) and moves her
// instance, turned from her own frame into the world's.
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
  MoveBy(world, kSourceAnimation);
  PlayerFrameCounts& counts = GetPlayerFrameCounts();
  ++counts.rootMotionFrames;
  counts.rootMotionDistance += world.Length();
}

}  // namespace zyn
