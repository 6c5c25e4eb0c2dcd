#include "game/player/statecontrol/PlayerStateControlOwner.h"

#include "game/player/Player.h"
#include "game/player/statecontrol/PlayerStateControl.h"

namespace zyn {

StateControl* PlayerStateControlOwner::Controller(Instance& owner, uint32_t n) {
  const Player* player = Player::Of(&owner);
  return player != nullptr && player->stateControl != nullptr ? player->stateControl->Controller(n) : nullptr;
}

}  // namespace zyn
