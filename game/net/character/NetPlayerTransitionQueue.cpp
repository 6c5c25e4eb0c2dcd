/*
 * A transition goes to the owner's replicated player when there is one, and otherwise to the
 * earlier queue, never to both.
 */
#include "game/net/character/NetPlayerTransitionQueue.h"

#include "engine/instance/Instance.h"
#include "game/net/character/NetPlayer.h"

namespace zyn {

void NetPlayerTransitionQueue::QueueTransition(Instance& owner, uint16_t index, uint8_t controller) {
  if (NetPlayer* player = NetPlayer::OfInstance(owner)) {
    player->QueueStateControlRequest(index, controller);
    return;
  }
  others_.QueueTransition(owner, index, controller);
}

}  // namespace zyn
