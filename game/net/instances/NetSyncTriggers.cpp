/*
 * Queues node activations so that repeats of one node get rising delays, while different nodes do
 * not hold each other up.
 */
#include "game/net/instances/NetSyncTriggers.h"

#include <cstdint>

namespace zyn {

void NetSyncTriggers::Queue(uint8_t graphIndex, uint16_t nodeIndex, uint32_t targetHandle) {
  NetSyncTrigger trigger;
  trigger.graphIndex = graphIndex;
  trigger.nodeIndex = nodeIndex;
  trigger.targetHandle = targetHandle;
  for (const NetSyncTrigger& queued : pending_) {
    // With delays 0 and 1 already waiting, the next gets 2.
    if (queued.graphIndex == graphIndex && queued.nodeIndex == nodeIndex && queued.delay >= trigger.delay) {
      trigger.delay = static_cast<uint8_t>(queued.delay + 1);
    }
  }
  pending_.push_back(trigger);
}

}  // namespace zyn
