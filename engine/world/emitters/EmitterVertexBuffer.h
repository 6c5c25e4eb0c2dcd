#pragma once
// An emitter's quad vertices for this frame: four 48-byte vertices per particle slot, written
// by the emitter jobs. Writers reserve runs through the emitter's used-vertex counter with an
// atomic add, so jobs of one emitter's passes never overlap.
//
//   buffer.Allocate(capacity + spares, &emitter.usedVertices);     // main thread
//   int32_t start = buffer.Reserve(quad, 4, -1);                    // any job; -1 when full

#include <atomic>
#include <cstdint>

#include "engine/world/emitters/EmitterRenderServices.h"

namespace zyn {

class EmitterVertexBuffer {
 public:
  static constexpr int32_t kVerticesPerSlot = 4;

  EmitterVertexBuffer() = default;
  EmitterVertexBuffer(const EmitterVertexBuffer&) = delete;
  EmitterVertexBuffer& operator=(const EmitterVertexBuffer&) = delete;
  ~EmitterVertexBuffer() { Free(); }

  /// Four vertices per slot (nothing for 0 or fewer slots) counted by `counter`.
  void Allocate(int32_t slots, std::atomic<uint32_t>* counter);
  /// Frees the storage and forgets the counter.
  void Free();
  /// Sets the counter to 0 (nothing without one).
  void ResetCount();
  /// Copies `count` vertices to `start`, or with start < 0 to a new run; the run's start, or
  /// -1 when the buffer is full or the run would not fit. Without storage: `start` unchanged.
  int32_t Reserve(const EmitterBatchVertex* vertices, int32_t count, int32_t start);

  const EmitterBatchVertex* Vertices() const { return vertices_; }
  int32_t Capacity() const { return capacity_; }
  /// Vertices written this frame (capped at the capacity).
  int32_t Used() const;

 private:
  std::atomic<uint32_t>* counter_ = nullptr;
  int32_t capacity_ = 0;
  EmitterBatchVertex* vertices_ = nullptr;
};

}  // namespace zyn
