/*
 * Spreads blocks over a list of segments, each either a heap over its range or a direct range that
 * is one single block. Memalign tries the heaps in list order and adds a segment when none can
 * serve; Free and UsableSize find the segment again by address. The liveBlocks count tells Free
 * when a segment is empty. Create puts a heap segment first, and Free knows by that position which
 * one to keep.
 */
#include "bfx/runtime/memory/OwnHeap.h"

#include <algorithm>

#include "engine/core/memory/MemBlockHeap.h"
#include "engine/core/memory/MemoryPoison.h"
#include "platform/memory/LowRegion.h"
#include "platform/memory/VirtualMemory.h"

namespace bfx {
namespace {

constexpr size_t kPageSize = 4096;
/// Bytes a heap segment needs beside its request: the heap's own first block, chunk
/// words and the top chunk's least size.
constexpr size_t kSegmentOverhead = 256;
// Worked out in 64 bits, because 1 << 32 does not fit a 32-bit size_t.
constexpr uint64_t kMaxBlockSize = (uint64_t{1} << 32) - OwnHeap::kMinBlockSize - kPageSize;

size_t RoundUp(size_t value, size_t multiple) { return (value + multiple - 1) / multiple * multiple; }

}  // namespace

std::unique_ptr<OwnHeap> OwnHeap::Create(void* block, size_t size) {
  if (size <= kMinBlockSize || uint64_t{size} >= kMaxBlockSize) return nullptr;
  std::unique_ptr<OwnHeap> heap(new OwnHeap());
  if (block == nullptr) {
    // A size of 2 MiB becomes 2,097,680 bytes with the extra 528 and rounds up to 33 granules,
    // 2,162,688 bytes.
    if (heap->AddSegment(RoundUp(size + kMinBlockSize, kGranularity), false) == nullptr) return nullptr;
    return heap;
  }
  auto segment = std::make_unique<Segment>();
  segment->base = reinterpret_cast<uintptr_t>(block);
  segment->size = size;
  segment->heap = std::make_unique<zyn::MemBlockHeap>(block, static_cast<uint32_t>(size), 0, kAlignment);
  segment->ownedByHost = true;
  heap->segments_.push_back(std::move(segment));
  return heap;
}

OwnHeap::~OwnHeap() {
  while (!segments_.empty()) ReleaseSegment(segments_.back().get());
}

OwnHeap::Segment* OwnHeap::AddSegment(size_t size, bool direct) {
  void* base = platform::ReserveLowAddressSpace(size);
  if (base == nullptr) return nullptr;
  if (!platform::CommitPages(base, size)) {
    platform::ReleaseLowAddressSpace(base, size);
    return nullptr;
  }
  auto segment = std::make_unique<Segment>();
  segment->base = reinterpret_cast<uintptr_t>(base);
  segment->size = size;
  if (!direct) segment->heap = std::make_unique<zyn::MemBlockHeap>(base, static_cast<uint32_t>(size), 0, kAlignment);
  // The list holds pointers, so a Segment stays at its address when the vector grows.
  segments_.push_back(std::move(segment));
  return segments_.back().get();
}

void OwnHeap::ReleaseSegment(Segment* segment) {
  const auto at = std::find_if(segments_.begin(), segments_.end(),
                               [segment](const std::unique_ptr<Segment>& s) { return s.get() == segment; });
  // Ownership leaves the list before the erase, which would otherwise destroy the segment. The
  // heap object then goes while its range is still there, and the range last.
  std::unique_ptr<Segment> owned = std::move(*at);
  segments_.erase(at);
  owned->heap.reset();
  if (!owned->ownedByHost) platform::ReleaseLowAddressSpace(reinterpret_cast<void*>(owned->base), owned->size);
}

OwnHeap::Segment* OwnHeap::FindSegment(const void* address) const {
  const uintptr_t at = reinterpret_cast<uintptr_t>(address);
  for (const std::unique_ptr<Segment>& segment : segments_) {
    // The end is exclusive, so an address where two ranges meet belongs to the upper one.
    if (at >= segment->base && at < segment->base + segment->size) return segment.get();
  }
  return nullptr;
}

void* OwnHeap::TakeFrom(Segment& segment, size_t alignment, size_t bytes) {
  void* block = alignment <= kAlignment ? segment.heap->Malloc(bytes) : segment.heap->Memalign(alignment, bytes);
  if (block == nullptr) return nullptr;
  ++segment.liveBlocks;
  // The whole usable size is the caller's: the memory manager fills and guards all of it.
  zyn::UnpoisonMemory(block, segment.heap->ChunkSize(block) - zyn::Heap::kChunkOverhead);
  return block;
}

void* OwnHeap::Malloc(size_t bytes) { return Memalign(kAlignment, bytes); }

void* OwnHeap::Memalign(size_t alignment, size_t bytes) {
  for (const std::unique_ptr<Segment>& segment : segments_) {
    // Direct ranges have no heap and can never serve a second block.
    if (segment->heap == nullptr) continue;
    if (void* block = TakeFrom(*segment, alignment, bytes)) return block;
  }
  // 300,000 bytes get a range of five granules, 327,680 bytes, all of which UsableSize reports. An
  // alignment above one page goes on to a heap segment instead.
  if (bytes >= kDirectThreshold && alignment <= kPageSize) {
    Segment* direct = AddSegment(RoundUp(bytes, kGranularity), true);
    if (direct == nullptr) return nullptr;
    direct->liveBlocks = 1;
    return reinterpret_cast<void*>(direct->base);
  }
  // Adding the alignment leaves room to move the block up to its boundary.
  Segment* grown = AddSegment(RoundUp(bytes + alignment + kSegmentOverhead, kGranularity), false);
  if (grown == nullptr) return nullptr;
  void* block = TakeFrom(*grown, alignment, bytes);
  // Free gives a segment back only when a block in it is returned, so one that never held a block
  // has to go here.
  if (block == nullptr) ReleaseSegment(grown);
  return block;
}

void OwnHeap::Free(void* block) {
  if (block == nullptr) return;
  // The block must come from this heap, as the segment found is used without a check.
  Segment* segment = FindSegment(block);
  if (segment->heap != nullptr) segment->heap->Free(block);
  --segment->liveBlocks;
  if (segment->liveBlocks == 0 && !segment->ownedByHost && segment != segments_.front().get()) {
    ReleaseSegment(segment);
  }
}

size_t OwnHeap::UsableSize(const void* block) const {
  const Segment* segment = FindSegment(block);
  if (segment->heap == nullptr) return segment->size;
  return segment->heap->ChunkSize(block) - zyn::Heap::kChunkOverhead;
}

}  // namespace bfx
