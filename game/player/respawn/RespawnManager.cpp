/*
 * Builds the one shared respawn manager slot on first call.
 */
#include "game/player/respawn/RespawnManager.h"

namespace zyn {

ServiceSlot<RespawnManager>& RespawnManagerSlot() {
  static LeastRespawnManager least;
  // Takes `least`, so that must be constructed first.
  static ServiceSlot<RespawnManager> slot(least);
  return slot;
}

}  // namespace zyn
