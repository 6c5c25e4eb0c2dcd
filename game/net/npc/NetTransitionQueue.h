#pragma once
// The state controls' transitions as the replicated objects take them: an NPC's go to the
// queue of its NetAI when this station is that object's settled master (its main controller
// only: a duplica replays them there); every other owner's go to the queue that was in
// force before.
//
//   static zyn::NetTransitionQueue queue(zyn::TransitionQueueSlot().Get());
//   zyn::TransitionQueueSlot().Install(queue);

#include <cstdint>

#include "game/player/services/TransitionQueue.h"

namespace zyn {

class NetTransitionQueue final : public TransitionQueue {
 public:
  /// `others` takes the transitions of owners without a NetAI.
  explicit NetTransitionQueue(TransitionQueue& others) : others_(others) {}
  void QueueTransition(Instance& owner, uint16_t index, uint8_t controller) override;

 private:
  TransitionQueue& others_;
};

}  // namespace zyn
