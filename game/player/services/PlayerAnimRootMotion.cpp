/*
 * Hands out the root motion service slot, with the least implementation as its starting service.
 */
#include "game/player/services/PlayerAnimRootMotion.h"

namespace zyn {

ServiceSlot<PlayerAnimRootMotion>& PlayerAnimRootMotionSlot() {
  static LeastPlayerAnimRootMotion least;
  static ServiceSlot<PlayerAnimRootMotion> slot(least);
  return slot;
}

}  // namespace zyn
