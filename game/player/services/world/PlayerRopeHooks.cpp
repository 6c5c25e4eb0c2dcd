/*
 * Builds the slot for the rope hooks, backed by the least hooks.
 */
#include "game/player/services/world/PlayerRopeHooks.h"

namespace zyn {

ServiceSlot<PlayerRopeHooks>& PlayerRopeHooksSlot() {
  static LeastPlayerRopeHooks least;
  static ServiceSlot<PlayerRopeHooks> slot(least);
  return slot;
}

}  // namespace zyn
