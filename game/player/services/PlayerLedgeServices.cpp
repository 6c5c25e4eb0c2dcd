/*
 * Hands a player's ledge state to the ledge network service, and keeps that service's slot and the
 * markup notices' slot.
 */
#include "game/player/services/PlayerLedgeNetwork.h"
#include "game/player/services/PlayerMarkupNotices.h"

#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"

namespace zyn {

void Player::FlushLedgeState() {
  // A player without an instance sends nothing, as the call dereferences it; the target markup is
  // looked up afresh each time.
  if (instance != nullptr) GetPlayerLedgeNetwork().FlushLedgeState(*instance, activity::TargetMarkup(*this), attachParameter);
}

ServiceSlot<PlayerLedgeNetwork>& PlayerLedgeNetworkSlot() {
  static LeastPlayerLedgeNetwork least;
  static ServiceSlot<PlayerLedgeNetwork> slot(least);
  return slot;
}

ServiceSlot<PlayerMarkupNotices>& PlayerMarkupNoticesSlot() {
  static LeastPlayerMarkupNotices least;
  static ServiceSlot<PlayerMarkupNotices> slot(least);
  return slot;
}

}  // namespace zyn
