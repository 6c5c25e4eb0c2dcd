/*
 * Gives grab reaches and advertise scripts a slot each, built on first use; asking for one does
 * not create the other.
 */
#include "game/player/services/AdvertiseScripts.h"
#include "game/player/services/PlayerGrabReaches.h"

namespace zyn {

ServiceSlot<PlayerGrabReaches>& PlayerGrabReachesSlot() {
  static LeastPlayerGrabReaches least;
  static ServiceSlot<PlayerGrabReaches> slot(least);
  return slot;
}

ServiceSlot<AdvertiseScripts>& AdvertiseScriptsSlot() {
  static LeastAdvertiseScripts least;
  static ServiceSlot<AdvertiseScripts> slot(least);
  return slot;
}

}  // namespace zyn
