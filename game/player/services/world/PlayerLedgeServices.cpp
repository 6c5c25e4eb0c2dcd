/*
 * Answers two of the least status reads from the player's own state, hands her ledge state to the
 * network service, and holds the slots of the ledge network and markup notices. Both reads go from
 * the instance to its Player first, and give the negative answer when there is none.
 */
#include "game/player/services/network/PlayerLedgeNetwork.h"
#include "game/player/services/world/PlayerMarkupNotices.h"

#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/climb/WallCrawlMeasures.h"
#include "game/player/handlers/markup/MarkupProbes.h"
#include "game/player/services/reads/PlayerStatusReads.h"
#include "game/player/statecontrol/PlayerStateControl.h"

namespace zyn {

bool LeastPlayerStatusReads::ProbeAhead(Instance& player) {
  const Player* hero = Player::Of(&player);
  // The state control and its controller 0 may each be missing too; the probe then never runs.
  StateControl* controller = hero != nullptr && hero->stateControl != nullptr ? hero->stateControl->Controller(0) : nullptr;
  return controller != nullptr && MarkupProbes::ProbeTopAhead(controller);
}

int32_t LeastPlayerStatusReads::ClassifyContact(Instance& player, bool second, bool third) {
  Player* hero = Player::Of(&player);
  return hero != nullptr ? WallCrawl::SweepAttach(*hero, second, third) : WallCrawl::kAttachNone;
}

void Player::FlushLedgeState() {
  // The target markup is looked up at the moment of the flush; without an instance the service is
  // not called.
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
