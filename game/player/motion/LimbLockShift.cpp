// The shift of the player's limb locks when she is moved: a planted limb keeps its place
// relative to her, or every lock lets go when her limb reset byte asks for it.
#include "engine/anim/ik/LimbLockController.h"
#include "game/player/Player.h"

namespace zyn {

void Player::ShiftLimbLocks(const Vector3& delta) {
  if (delta.IsNearZero()) return;
  for (uint32_t i = 0; i < limbLockCount; ++i) {
    GenericLimbLockController* lock = limbLocks[i];
    if (lock == nullptr) continue;
    if (limbReset != 0)
      lock->ResetChain();
    else
      lock->MoveTarget(delta);  // only a lock that tracks a goal moves it
  }
}

}  // namespace zyn
