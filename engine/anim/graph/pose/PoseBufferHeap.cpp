/*
 * Hands out pose buffers from a fixed set of headers that move between a free list and a used
 * list. Take pairs a header with transforms from the private block, or from the game heap when the
 * block has no room; Give frees them to whichever heap owns the address and recycles the header.
 */
#include "engine/anim/graph/pose/PoseBufferHeap.h"

#include <cstring>
#include <new>

#include "engine/core/FatalError.h"
#include "engine/core/memory/MemHeapAllocator.h"
#include "engine/core/memory/MemorySystem.h"

namespace zyn {

namespace {
constexpr size_t kPoseAlignment = 16;

// The cast works because the link is the header's first member, which the assert below holds in
// place.
PoseBuffer* HeaderOf(InListNode* node) { return reinterpret_cast<PoseBuffer*>(node); }
}  // namespace

static_assert(offsetof(PoseBuffer, link) == 0);

PoseBufferHeap& PoseBufferHeap::Get() {
  static PoseBufferHeap heap;
  return heap;
}

PoseBufferHeap::PoseBufferHeap() {
  const size_t headerBytes = sizeof(PoseBuffer) * kHeaderCount;
  headers_ = static_cast<PoseBuffer*>(GameHeap().AllocAligned(kPoseAlignment, headerBytes, kMemMisc));
  memset(static_cast<void*>(headers_), 0, headerBytes);
  block_ = static_cast<uint8_t*>(GameHeap().AllocAligned(kPoseAlignment, kBlockBytes, kMemMisc));
  memset(block_, 0, kBlockBytes);
  allocator_ = new MemHeapAllocator(block_, kBlockBytes, kPoseAlignment, "AnimBufferHeapAllocator");
  // Pushing from the last header down leaves headers_[0] at the front of the free list.
  for (uint32_t i = kHeaderCount; i-- > 0;) InList::PushFront(&free_, &headers_[i].link);
}

PoseBufferHeap::~PoseBufferHeap() {
  delete allocator_;
  GameHeap().Free(block_);
  GameHeap().Free(headers_);
}

// Sets only the transforms pointer and bone count; root motion in the header stays as its last
// user left it.
PoseBuffer* PoseBufferHeap::Take(uint32_t boneCount) {
  InListNode* node = InList::PopFront(&free_);
  if (node == nullptr) FatalError("Pose heap AnimBufferHeapAllocator: all %u pose buffers are in use\n", kHeaderCount);
  PoseBuffer* buffer = HeaderOf(node);
  InList::PushFront(&usedList_, node);
  const size_t bytes = sizeof(AnimBoneTransform) * boneCount;
  void* transforms = allocator_->AllocAligned(kPoseAlignment, bytes, kMemMisc);
  if (transforms == nullptr) transforms = GameHeap().AllocAligned(kPoseAlignment, bytes, kMemMisc);
  buffer->transforms = static_cast<AnimBoneTransform*>(transforms);
  buffer->boneCount = boneCount;
  ++used_;
  return buffer;
}

void PoseBufferHeap::Give(PoseBuffer* buffer) {
  // Must run before the pointer is cleared, as the address alone tells which heap owns the
  // transforms.
  if (allocator_->ContainsAddress(buffer->transforms)) {
    allocator_->Free(buffer->transforms);
  } else {
    GameHeap().Free(buffer->transforms);
  }
  buffer->transforms = nullptr;
  buffer->boneCount = 0;
  InList::Unlink(&buffer->link);
  InList::PushFront(&free_, &buffer->link);
  --used_;
}

}  // namespace zyn
