/*
 * Appends requests to a fixed array, copying the payload so that the poster's memory need not
 * outlive the call.
 */
#include "engine/anim/graph/states/AnimRequestQueue.h"

#include <cstring>

namespace zyn {

bool AnimRequestQueue::Push(uint32_t id, const void* payload) {
  if (count_ == kCapacity) return false;
  AnimQueuedRequest& entry = entries_[count_++];
  entry.id = id;
  // Clear leaves old bytes behind, so this flag alone tells whether the payload counts.
  entry.hasPayload = payload != nullptr ? 1 : 0;
  if (payload != nullptr) std::memcpy(entry.payload, payload, AnimQueuedRequest::kPayloadBytes);
  return true;
}

}  // namespace zyn
