#pragma once
// The players' side of the transition queue while the network manager lives: a state control
// of a character whose network handle names a replicated player queues its transition on that
// player (the settled master only, NetPlayer::QueueStateControlRequest); every other owner's
// goes to the queue that was in force before (NPCs').
//
//   zyn::NetPlayerTransitionQueue queue(zyn::TransitionQueueSlot().Get());
//   zyn::ScopedService<zyn::TransitionQueue> use(zyn::TransitionQueueSlot(), queue);

#include <cstdint>

#include "game/player/services/TransitionQueue.h"

namespace zyn {

class NetPlayerTransitionQueue final : public TransitionQueue {
 public:
  explicit NetPlayerTransitionQueue(TransitionQueue& others) : others_(others) {}
  void QueueTransition(Instance& owner, uint16_t index, uint8_t controller) override;

 private:
  TransitionQueue& others_;
};

}  // namespace zyn
