/*
 * Push and Pop hold the lock for their whole bodies, so Grow, called only from Push, can replace
 * the ring without locking again.
 */
#include "engine/render/dx11/PCDX11RequestQueue.h"

#include "engine/core/memory/MemorySystem.h"

namespace zyn {
namespace {
constexpr uint32_t kFirstRingCapacity = 8;
}  // namespace

PCDX11RequestQueue::~PCDX11RequestQueue() {
  if (ring_ != nullptr) GameHeap().Free(ring_);
}

void PCDX11RequestQueue::Grow() {
  const uint32_t capacity = capacity_ == 0 ? kFirstRingCapacity : capacity_ * 2;
  auto* ring = static_cast<int32_t*>(GameHeap().Alloc(sizeof(int32_t) * capacity, kMemContainer));
  // Copies oldest first, so a wrapped ring starts at 0 again: with capacity 8 and read_ 6, slots
  // 6, 7, 0 become 0, 1, 2. On the first growth count_ is 0, so the modulo by a zero capacity is
  // never evaluated.
  for (uint32_t i = 0; i < count_; ++i) ring[i] = ring_[(read_ + i) % capacity_];
  if (ring_ != nullptr) GameHeap().Free(ring_);
  ring_ = ring;
  capacity_ = capacity;
  read_ = 0;
}

void PCDX11RequestQueue::Push(int32_t request) {
  platform::ScopedLock hold(lock_);
  // Growing first guarantees a free slot and a nonzero capacity for the modulo below.
  if (count_ == capacity_) Grow();
  ring_[(read_ + count_) % capacity_] = request;
  ++count_;
}

int32_t PCDX11RequestQueue::Pop() {
  platform::ScopedLock hold(lock_);
  if (count_ == 0) return kRequestNone;
  const int32_t request = ring_[read_];
  read_ = (read_ + 1) % capacity_;
  --count_;
  return request;
}

}  // namespace zyn
