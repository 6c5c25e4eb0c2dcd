#pragma once
// The requests posted to an animated component while its graph is advancing or handling
// requests: at most 32 wait, each with an optional copy of its 20-byte payload. A request
// posted while the queue is full is refused, counted and logged by the caller.
//
//   zyn::AnimRequestQueue queue;
//   if (!queue.Push(id, payload)) ...            // full
//   for (uint32_t i = 0; i < queue.Count(); ++i) Handle(queue.At(i));   // may push more
//   queue.Clear();

#include <cstdint>

namespace zyn {

struct AnimQueuedRequest {
  static constexpr uint32_t kPayloadBytes = 20;
  uint32_t id;
  uint8_t hasPayload;
  uint8_t payload[kPayloadBytes];
};

class AnimRequestQueue {
 public:
  static constexpr uint32_t kCapacity = 32;

  /// Appends the request (copying `payload` when given); false when the queue is full.
  bool Push(uint32_t id, const void* payload);
  uint32_t Count() const { return count_; }
  AnimQueuedRequest& At(uint32_t index) { return entries_[index]; }
  void Clear() { count_ = 0; }

 private:
  AnimQueuedRequest entries_[kCapacity] = {};
  uint32_t count_ = 0;
};

}  // namespace zyn
