/*
 * Builds the slot for the swim world, backed by the least world.
 */
#include "game/player/services/world/PlayerSwimWorld.h"

namespace zyn {

ServiceSlot<PlayerSwimWorld>& PlayerSwimWorldSlot() {
  static LeastPlayerSwimWorld least;
  static ServiceSlot<PlayerSwimWorld> slot(least);
  return slot;
}

}  // namespace zyn
