#pragma once
// The net-sync node activations a replicated instance has received and not yet run: one per
// frame and node, so two triggers of one node in one frame fire on two successive frames.
//
//   triggers.Queue(graph, node, target);         // the handler of the remote call
//   triggers.Process([&](const NetSyncTrigger& t) { ...activate the node... });   // each frame

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zyn {

struct NetSyncTrigger {
  uint8_t graphIndex = 0;
  uint16_t nodeIndex = 0;
  uint32_t targetHandle = 0;
  uint8_t delay = 0;  ///< frames left before it fires
};

class NetSyncTriggers {
 public:
  /// Queues a trigger one frame behind the last queued one of the same graph and node.
  void Queue(uint8_t graphIndex, uint16_t nodeIndex, uint32_t targetHandle);
  /// Counts down the delayed triggers and hands each undelayed one to `fire`, then drops it.
  template <class Fire>
  void Process(Fire&& fire) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < pending_.size(); ++i) {
      NetSyncTrigger trigger = pending_[i];
      if (trigger.delay == 0) {
        fire(trigger);
        continue;
      }
      --trigger.delay;
      pending_[kept++] = trigger;
    }
    pending_.resize(kept);
  }
  void Clear() { pending_.clear(); }
  std::size_t Count() const { return pending_.size(); }

 private:
  std::vector<NetSyncTrigger> pending_;
};

}  // namespace zyn
