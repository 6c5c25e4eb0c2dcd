/*
 * Keeps the one shared client slot, created on first use around LeastProfileOnlineClient.
 */
#include "game/player/profile/ProfileOnline.h"

namespace zyn {

ServiceSlot<ProfileOnlineClient>& ProfileOnlineClientSlot() {
  static LeastProfileOnlineClient least;
  static ServiceSlot<ProfileOnlineClient> slot(least);
  return slot;
}

}  // namespace zyn
