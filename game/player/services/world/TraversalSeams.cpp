/*
 * Builds the slot for the grab reaches, backed by the least ones.
 */
#include "game/player/services/world/PlayerGrabReaches.h"

namespace zyn {

ServiceSlot<PlayerGrabReaches>& PlayerGrabReachesSlot() {
  static LeastPlayerGrabReaches least;
  static ServiceSlot<PlayerGrabReaches> slot(least);
  return slot;
}

}  // namespace zyn
