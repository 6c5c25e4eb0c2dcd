#pragma once
// The heap of pose buffers: 150 headers and one 1,800,000-byte block of transforms,
// made on first use. A request the block cannot serve goes to the default heap; giving
// back routes by address. Main thread only.
//
//   zyn::PoseBuffer* buffer = zyn::PoseBufferHeap::Get().Take(60);
//   zyn::PoseBufferHeap::Get().Give(buffer);

#include <cstdint>

#include "engine/anim/graph/pose/PoseBuffer.h"
#include "engine/core/InList.h"

namespace zyn {

class MemHeapAllocator;

class PoseBufferHeap {
 public:
  /// Headers the heap holds: at most this many heap buffers at once.
  static constexpr uint32_t kHeaderCount = 150;
  /// Bytes of the transform block.
  static constexpr uint32_t kBlockBytes = 1800000;

  /// The heap, made on first use.
  static PoseBufferHeap& Get();
  /// A buffer of `boneCount` transforms; a 151st buffer is fatal.
  PoseBuffer* Take(uint32_t boneCount);
  /// Returns a buffer taken with Take.
  void Give(PoseBuffer* buffer);
  /// Buffers held now.
  uint32_t UsedCount() const { return used_; }

  PoseBufferHeap(const PoseBufferHeap&) = delete;
  PoseBufferHeap& operator=(const PoseBufferHeap&) = delete;
  ~PoseBufferHeap();

 private:
  PoseBufferHeap();

  PoseBuffer* headers_;
  uint8_t* block_;
  MemHeapAllocator* allocator_;
  InListNode free_{};
  InListNode usedList_{};
  uint32_t used_ = 0;
};

}  // namespace zyn
