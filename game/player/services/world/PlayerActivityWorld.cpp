/*
 * Builds the activity world's slot on the first call, over a least world.
 */
#include "game/player/services/world/PlayerActivityWorld.h"

namespace zyn {

ServiceSlot<PlayerActivityWorld>& PlayerActivityWorldSlot() {
  static LeastPlayerActivityWorld least;
  static ServiceSlot<PlayerActivityWorld> slot(least);
  return slot;
}

}  // namespace zyn
