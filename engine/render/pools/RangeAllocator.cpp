/*
 * Hands out ranges of offsets, not memory, from a span that starts at a base and grows on demand
 * up to a capacity. Blocks form a list in offset order, closed by an end record, and each reaches
 * to the start of the next, so moving a start or removing a record resizes its neighbour. Free
 * blocks are also on a free list, which Alloc searches before it grows the span. With pages in
 * use, markers at the page boundaries keep free blocks from merging across them.
 */
#include "engine/render/pools/RangeAllocator.h"

#include "engine/core/log/Log.h"
#include "engine/core/memory/MemorySystem.h"

#include <new>

namespace zyn {

namespace {
// Records are taken from the block-record allocator in chunks of this many, so a free can
// tell its own records from any other address, and per-frame resets reuse them.
constexpr uint32_t kRecordsPerChunk = 256;
}  // namespace

struct RangeAllocator::RecordChunk {
  RecordChunk* next;
  RangeBlock records[kRecordsPerChunk];
};

void RangeAllocator::Init(uint32_t base, uint32_t extent, uint32_t capacity, uint32_t pageSize, uint32_t minFragment,
                          Allocator* records) {
  // Must run before records_ is replaced, because the old chunks go back to the allocator they
  // came from.
  Destroy();
  base_ = base;
  extent_ = extent;
  capacity_ = capacity;
  pageSize_ = pageSize;
  firstPage_ = pageSize != 0 ? base / pageSize : 0;
  minFragment_ = minFragment;
  records_ = records != nullptr ? records : &GameHeap();
  refusedFrees_ = 0;
  Reset();
}

void RangeAllocator::Reset() {
  if (records_ == nullptr) return;
  if (first_ == nullptr) {
    first_ = NewRecord(base_, RangeBlock::State::kFree);
    last_ = NewRecord(base_, RangeBlock::State::kEnd);
  } else {
    // Keeps the first and end records and recycles those between, so block pointers handed out
    // earlier are no longer valid. The extent keeps any growth it has had.
    for (RangeBlock* block = first_->next; block != nullptr;) {
      RangeBlock* next = block->next;
      if (block != last_) RecycleRecord(block);
      block = next;
    }
  }
  pageMarkers_ = nullptr;
  freeList_ = nullptr;
  first_->start = base_;
  first_->link.next = nullptr;
  first_->prev = nullptr;
  first_->next = last_;
  first_->prevFree = nullptr;
  last_->start = base_ + extent_;
  last_->link.next = nullptr;
  last_->prev = first_;
  last_->next = nullptr;
  last_->prevFree = nullptr;
  last_->state = RangeBlock::State::kEnd;
  PushFree(first_);
  if (pageSize_ != 0) SplitAtPages(first_);
}

void RangeAllocator::Destroy() {
  while (chunks_ != nullptr) {
    RecordChunk* next = chunks_->next;
    // The chunk was built by placement new, so its destructor is called by hand. All block records
    // live in the chunks, which is why every list pointer is cleared afterwards.
    chunks_->~RecordChunk();
    records_->Free(chunks_);
    chunks_ = next;
  }
  first_ = last_ = freeList_ = pageMarkers_ = spareRecords_ = nullptr;
}

uint32_t RangeAllocator::Pad(uint32_t offset, uint32_t alignment) const {
  // Alignment counts from the page start: the bytes that make offset mod M a multiple.
  const uint64_t modulus = pageSize_ != 0 ? pageSize_ : uint64_t{base_} + capacity_;
  const uint64_t inPage = modulus != 0 ? offset % modulus : offset;
  // With pages of 256, offset 260 and alignment 16, inPage is 4 and the result 15 - (19 % 16) =
  // 12, which leads to 272, 16 bytes into its page. Alignments that are not powers of two work as
  // well.
  return static_cast<uint32_t>((alignment - 1) - ((inPage + alignment - 1) % alignment));
}

RangeBlock* RangeAllocator::Alloc(uint32_t size, uint32_t alignment) {
  if (first_ == nullptr) return nullptr;
  if (alignment <= 1) return AllocFirstFit(size);
  RangeBlock* block = freeList_;
  uint32_t pad = 0;
  for (; block != nullptr; block = block->link.next) {
    pad = Pad(block->start, alignment);
    // The sum is taken in 64 bits so that a large size can't wrap and seem to fit. The first fit
    // in free-list order wins, which is the most recently freed block and not the lowest offset.
    if (uint64_t{block->Length()} >= uint64_t{pad} + size) break;
  }
  if (block == nullptr) return AllocFromTop(size, alignment);
  UnlinkFree(block);
  // A remainder below minFragment_ stays in the block as slack. With a block of 200 at 100, pad
  // 12, size 64 and minFragment_ 32, the remaining 124 become a free block at 176.
  if (uint64_t{block->Length()} - pad - size >= minFragment_) PushFree(InsertAfter(block, block->start + pad + size));
  ApplyPadding(block, pad);
  return block;
}

void RangeAllocator::ApplyPadding(RangeBlock* block, uint32_t pad) {
  // A small pad stays inside the block, whose aligned offset is then start + padding. A larger one
  // becomes a free block of its own and the start itself is aligned.
  if (pad < minFragment_) {
    block->link.padding = pad;
    return;
  }
  PushFree(InsertBefore(block, block->start));
  block->start += pad;
  block->link.padding = 0;
}

RangeBlock* RangeAllocator::AllocFirstFit(uint32_t size) {
  RangeBlock* block = freeList_;
  while (block != nullptr && block->Length() < size) block = block->link.next;
  if (block == nullptr) return AllocFromTop(size, 1);
  UnlinkFree(block);
  if (block->Length() - size >= minFragment_) PushFree(InsertAfter(block, block->start + size));
  return block;
}

RangeBlock* RangeAllocator::AllocFromTop(uint32_t size, uint32_t alignment) {
  if (extent_ == capacity_) return nullptr;
  // A block never spans two pages, so a request larger than a page can't be met.
  if (pageSize_ != 0 && size > pageSize_) return nullptr;
  const uint64_t top = uint64_t{base_} + extent_;
  const uint64_t limit = uint64_t{base_} + capacity_;
  const uint64_t boundary = pageSize_ != 0 ? (top + pageSize_ - 1) / pageSize_ * pageSize_ : limit;
  RangeBlock* tail = LastBlock();
  bool crosses = false;
  uint64_t growth = 0;
  uint32_t pad = 0;
  if (tail->state == RangeBlock::State::kFree) {
    pad = Pad(tail->start, alignment);
    const uint64_t end = uint64_t{tail->start} + pad + size;
    if (end > limit) return nullptr;
    crosses = end > boundary;
    // Can't go below zero: the free-list search has already failed, so this tail is too short and
    // the end lies past top.
    growth = end - top;
  } else {
    pad = Pad(static_cast<uint32_t>(top), alignment);
    if (uint64_t{extent_} + pad + size > capacity_) return nullptr;
    crosses = top + pad + size > boundary;
    growth = uint64_t{pad} + size;
  }
  if (crosses) {
    // The request begins at the boundary, so it lies inside the next page.
    if (pageSize_ == 0 || boundary + size > limit) return nullptr;
    // With pages of 256, an allocated tail ending at 200 and a size of 100, the end would be 300,
    // so growth is 256 + 100 - 200 = 156. Grow then leaves 200 to 256 as a free block and 256 to
    // 356 as the last one. No pad is needed, since alignment counts from the page start.
    growth = boundary + size - top;
    pad = 0;
  }
  Grow(static_cast<uint32_t>(growth));
  RangeBlock* block = LastBlock();
  // Grow has left a free last block that ends exactly where the request does, so there is no
  // remainder to split off.
  UnlinkFree(block);
  if (alignment > 1) ApplyPadding(block, pad);
  return block;
}

void RangeAllocator::Grow(uint32_t bytes) {
  // A free last block needs no new record, as moving the end record lengthens it.
  if (LastBlock()->state != RangeBlock::State::kFree) PushFree(InsertBefore(last_, last_->start));
  extent_ += bytes;
  last_->start += bytes;
  if (pageSize_ != 0) SplitAtPages(LastBlock());
}

void RangeAllocator::SplitAtPages(RangeBlock* block) {
  const uint32_t limit = block->next->start;
  if (limit == block->start) return;
  // Using limit - 1 avoids a cut at the block's own end. Cuts run downwards, each inserted right
  // after the block, which keeps the list in offset order: 0 to 600 with pages of 256 is cut at
  // 512, then at 256.
  uint32_t cut = (limit - 1) / pageSize_ * pageSize_;
  while (cut > block->start) {
    PushFree(InsertAfter(block, cut));
    // Inserted after the free piece but placed in front of it, the marker has zero length. It is
    // not on the free list, so Free sees a neighbour in use and doesn't merge past it.
    RangeBlock* marker = InsertAfter(block, cut);
    marker->state = RangeBlock::State::kMarker;
    marker->link.next = pageMarkers_;
    pageMarkers_ = marker;
    cut = (cut - 1) / pageSize_ * pageSize_;
  }
}

bool RangeAllocator::Free(RangeBlock* block) {
  // OwnsRecord is tested before the state is read, so a foreign pointer is refused without being
  // dereferenced.
  if (block == nullptr || !OwnsRecord(block) || block->state != RangeBlock::State::kAllocated) {
    ++refusedFrees_;
    Log("[Render] RangeAllocator::Free refused a block that is not allocated (%u refused)", refusedFrees_);
    return false;
  }
  // A non-null prevFree means a block is free. The end record is never on the free list, so `next`
  // exists for every allocated block and the merge stops there.
  const bool previousFree = block != first_ && block->prev->prevFree != nullptr;
  RangeBlock* next = block->next;
  const bool nextFree = next->prevFree != nullptr;
  if (!previousFree && !nextFree) {
    PushFree(block);
  } else if (!previousFree) {
    next->start = block->start;
    RemoveBlock(block);
    if (pageSize_ != 0) SplitAtPages(next);
  } else {
    RangeBlock* previous = block->prev;
    if (nextFree) {
      // `next` leaves the free list before its record is recycled. Dropping both records lets the
      // previous block cover all three: free 0 to 64, freed 64 to 96 and free 96 to 200 become 0
      // to 200.
      UnlinkFree(next);
      RemoveBlock(next);
    }
    RemoveBlock(block);
    if (pageSize_ != 0) SplitAtPages(previous);
  }
  return true;
}

void RangeAllocator::RemoveBlock(RangeBlock* block) {
  if (block->prev != nullptr) block->prev->next = block->next;
  if (block->next != nullptr) block->next->prev = block->prev;
  if (first_ == block) first_ = block->next;
  if (last_ == block) last_ = block->prev;
  RecycleRecord(block);
}

RangeBlock* RangeAllocator::InsertBefore(RangeBlock* block, uint32_t start) {
  // Starts as allocated and off the free list; the caller then pushes it there or makes it a
  // marker.
  RangeBlock* inserted = NewRecord(start, RangeBlock::State::kAllocated);
  inserted->next = block;
  inserted->prev = block->prev;
  if (block->prev != nullptr) block->prev->next = inserted;
  block->prev = inserted;
  if (first_ == block) first_ = inserted;
  return inserted;
}

RangeBlock* RangeAllocator::InsertAfter(RangeBlock* block, uint32_t start) {
  RangeBlock* inserted = NewRecord(start, RangeBlock::State::kAllocated);
  inserted->prev = block;
  inserted->next = block->next;
  if (block->next != nullptr) block->next->prev = inserted;
  block->next = inserted;
  if (last_ == block) last_ = inserted;
  return inserted;
}

void RangeAllocator::PushFree(RangeBlock* block) {
  block->state = RangeBlock::State::kFree;
  block->link.next = freeList_;
  // The head points to itself, so that prevFree is non-null for every block on the list, the head
  // included.
  block->prevFree = block;
  if (freeList_ != nullptr) freeList_->prevFree = block;
  freeList_ = block;
}

void RangeAllocator::UnlinkFree(RangeBlock* block) {
  RangeBlock* next = block->link.next;
  if (freeList_ == block) {
    freeList_ = next;
    if (next != nullptr) next->prevFree = next;
  } else {
    block->prevFree->link.next = next;
    if (next != nullptr) next->prevFree = block->prevFree;
  }
  block->link.next = nullptr;
  block->prevFree = nullptr;
  block->state = RangeBlock::State::kAllocated;
}

bool RangeAllocator::OwnsRecord(const RangeBlock* block) const {
  const auto address = reinterpret_cast<uintptr_t>(block);
  for (const RecordChunk* chunk = chunks_; chunk != nullptr; chunk = chunk->next) {
    const auto begin = reinterpret_cast<uintptr_t>(chunk->records);
    if (address < begin || address >= begin + sizeof(chunk->records)) continue;
    // An address inside a chunk counts only if it falls on the start of a record.
    return (address - begin) % sizeof(RangeBlock) == 0;
  }
  return false;
}

RangeBlock* RangeAllocator::NewRecord(uint32_t start, RangeBlock::State state) {
  if (spareRecords_ == nullptr) {
    void* memory = records_->Alloc(sizeof(RecordChunk), kMemMisc);
    auto* chunk = new (memory) RecordChunk{};
    chunk->next = chunks_;
    chunks_ = chunk;
    for (RangeBlock& record : chunk->records) RecycleRecord(&record);
  }
  RangeBlock* record = spareRecords_;
  spareRecords_ = record->next;
  *record = RangeBlock{};
  record->start = start;
  record->state = state;
  return record;
}

void RangeAllocator::RecycleRecord(RangeBlock* block) {
  *block = RangeBlock{};
  // The record was just cleared, so a caller walking the list must read its next pointer before
  // recycling it.
  block->next = spareRecords_;
  spareRecords_ = block;
}

}  // namespace zyn
