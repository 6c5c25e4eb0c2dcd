#pragma once
// What a state control hands the replicated objects above it: the transitions it takes on
// a master copy, which the copies on other stations take by index in order. The replicated
// objects decide whether this station may queue (the settled master of a player's object,
// or the master copy of another instance's with no operation pending). The least queue
// replicates nothing.
//
//   zyn::GetTransitionQueue().QueueTransition(*owner, index, controllerNumber);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class TransitionQueue {
 public:
  virtual ~TransitionQueue() = default;
  /// Queues transition record `index` of controller `controller` on the owner's replicated
  /// object when this station may.
  virtual void QueueTransition(Instance& owner, uint16_t index, uint8_t controller) = 0;
};

class LeastTransitionQueue final : public TransitionQueue {
 public:
  void QueueTransition(Instance&, uint16_t, uint8_t) override {}
};

ServiceSlot<TransitionQueue>& TransitionQueueSlot();
inline TransitionQueue& GetTransitionQueue() { return TransitionQueueSlot().Get(); }

}  // namespace zyn
