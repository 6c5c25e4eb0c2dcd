/*
 * Keeps an emitter's quad vertices in aligned storage that jobs fill through a shared atomic
 * counter. Allocate must come first, since Reserve copies nothing without storage. The counter
 * belongs to the caller and must outlive its use here.
 */
#include "engine/world/emitters/EmitterVertexBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace zyn {

namespace {

constexpr std::align_val_t kVertexAlignment{32};

}  // namespace

void EmitterVertexBuffer::Allocate(int32_t slots, std::atomic<uint32_t>* counter) {
  Free();
  // Free clears counter_, so the new counter is stored after it; the counter's value is left as it
  // was.
  counter_ = counter;
  if (slots <= 0) return;
  capacity_ = slots * kVerticesPerSlot;
  vertices_ = static_cast<EmitterBatchVertex*>(
      ::operator new(sizeof(EmitterBatchVertex) * static_cast<size_t>(capacity_), kVertexAlignment));
  std::memset(static_cast<void*>(vertices_), 0, sizeof(EmitterBatchVertex) * static_cast<size_t>(capacity_));
}

void EmitterVertexBuffer::Free() {
  if (vertices_ != nullptr) ::operator delete(vertices_, kVertexAlignment);
  vertices_ = nullptr;
  capacity_ = 0;
  counter_ = nullptr;
}

void EmitterVertexBuffer::ResetCount() {
  if (counter_ != nullptr) counter_->store(0, std::memory_order_relaxed);
}

int32_t EmitterVertexBuffer::Reserve(const EmitterBatchVertex* vertices, int32_t count, int32_t start) {
  if (vertices_ == nullptr || counter_ == nullptr) return start;
  if (count <= 0) return -1;
  if (start < 0) {
    // Relaxed: the add only claims the run; the vertices are read after the jobs are joined.
    const uint32_t old = counter_->fetch_add(static_cast<uint32_t>(count), std::memory_order_relaxed);
    // The add comes before this check, so the counter can pass the capacity: with 8 of 8 used, a
    // request for 4 fails and leaves 12, which Used reports as 8.
    if (old >= static_cast<uint32_t>(capacity_)) return -1;
    start = static_cast<int32_t>(old);
  }
  if (start + count > capacity_) return -1;
  std::memcpy(static_cast<void*>(vertices_ + start), vertices, sizeof(EmitterBatchVertex) * static_cast<size_t>(count));
  return start;
}

int32_t EmitterVertexBuffer::Used() const {
  if (counter_ == nullptr) return 0;
  return std::min(static_cast<int32_t>(std::min<uint32_t>(counter_->load(std::memory_order_relaxed), 0x7FFFFFFF)),
                  capacity_);
}

}  // namespace zyn
