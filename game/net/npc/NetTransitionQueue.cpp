/*
 * Routes a state control's transition to the NetAI that the owner's net handle resolves to, or
 * else to the queue passed at construction.
 */
#include "game/net/npc/NetTransitionQueue.h"

#include <cstdint>

#include "engine/instance/Instance.h"
#include "game/net/npc/NetAI.h"

namespace zyn {

namespace {

// The controller whose transitions a duplica NPC takes.
constexpr uint8_t kMainController = 0;

}  // namespace

void NetTransitionQueue::QueueTransition(Instance& owner, uint16_t index, uint8_t controller) {
  NetAI* npc = owner.netHandle != 0 ? NetAI::Resolve(owner.netHandle) : nullptr;
  if (npc == nullptr) {
    others_.QueueTransition(owner, index, controller);
    return;
  }
  // Other controllers' transitions are dropped, not handed on.
  if (controller == kMainController) npc->QueueTransition(index);
}

}  // namespace zyn
