/*
 * Holds two independent slots, each built on first call. Each default object is declared before
 * its slot, so it is destroyed after it.
 */
#include "game/player/services/camera/PlayerGraphCamera.h"
#include "game/player/services/reads/PlayerGraphSync.h"

namespace zyn {

ServiceSlot<PlayerGraphCamera>& PlayerGraphCameraSlot() {
  static LeastPlayerGraphCamera least;
  static ServiceSlot<PlayerGraphCamera> slot(least);
  return slot;
}

ServiceSlot<PlayerGraphSync>& PlayerGraphSyncSlot() {
  static LeastPlayerGraphSync least;
  static ServiceSlot<PlayerGraphSync> slot(least);
  return slot;
}

}  // namespace zyn
