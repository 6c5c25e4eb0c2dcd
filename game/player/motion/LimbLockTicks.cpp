// The player's limb locks take their frame's update after she is placed, so their probes start
// from where the physics step left her.
#include "engine/anim/ik/LimbLockController.h"
#include "game/player/Player.h"

namespace zyn {

void Player::TickLimbLocks() {
  for (uint32_t i = 0; i < limbLockCount; ++i)
    if (GenericLimbLockController* lock = limbLocks[i]) lock->Update();
}

}  // namespace zyn
