/*
 * Holds the one campsite service slot, which starts with the least service.
 */
#include "game/player/script/PlayerCampsites.h"

namespace zyn {

ServiceSlot<PlayerCampsites>& PlayerCampsitesSlot() {
  static LeastPlayerCampsites least;
  static ServiceSlot<PlayerCampsites> slot(least);
  return slot;
}

}  // namespace zyn
