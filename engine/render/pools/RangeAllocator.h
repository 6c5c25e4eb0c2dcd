#pragma once
// Ranges of an abstract offset space (no memory of its own): the buffer pools place vertex
// and index data inside fixed-size hardware buffers with it, one buffer per page.
//
//   zyn::RangeAllocator ranges;
//   ranges.Init(0, 0, 0x7FFFFFFF, kPoolPageSize, 64, nullptr);   // every pool's settings
//   zyn::RangeBlock* block = ranges.Alloc(byteCount, stride);
//   uint32_t offset = block->DataOffset();                       // page = offset / kPoolPageSize
//   ranges.Free(block);
//   ranges.Reset();                                              // per-frame pools, each frame
//
// The space is an address-ordered list of block records (free ones also on a free list,
// newest first) ending in a zero-length end block at base + extent. Requests are served
// first fit with alignment, else by growing the extent. With a page size no free block
// spans a page boundary: where a block was split at one, a zero-length marker block keeps
// the pieces on either side from merging, so every range lies inside one buffer.
// A free of a block that is not allocated (never handed out, already freed, or a record
// merged away) is refused and logged; the lists stay whole. Not thread-safe: a shared pool
// serialises its calls itself.

#include <cstdint>

namespace zyn {

class Allocator;

/// One block of the offset space; its length is the next block's start minus its own.
struct RangeBlock {
  /// What a record stands for; only free blocks are on the free list.
  enum class State : uint8_t { kSpare, kFree, kAllocated, kMarker, kEnd };

  uint32_t start = 0;  ///< the block's first offset
  /// Free block: the next free block. Marker: the next marker. Allocated block: the
  /// alignment padding (the caller's data begins at start + padding).
  union {
    RangeBlock* next;
    uintptr_t padding;
  } link = {nullptr};
  RangeBlock* prev = nullptr;      ///< previous block in address order
  RangeBlock* next = nullptr;      ///< next block in address order
  RangeBlock* prevFree = nullptr;  ///< free: previous free block (itself at the head); else null
  State state = State::kSpare;

  /// The alignment padding of an allocated block.
  uint32_t Padding() const { return static_cast<uint32_t>(link.padding); }
  /// Where an allocated block's data begins.
  uint32_t DataOffset() const { return start + Padding(); }
  /// Bytes up to the next block.
  uint32_t Length() const { return next->start - start; }
};

class RangeAllocator {
 public:
  RangeAllocator() = default;
  RangeAllocator(const RangeAllocator&) = delete;
  RangeAllocator& operator=(const RangeAllocator&) = delete;
  ~RangeAllocator() { Destroy(); }

  /// Stores the space's settings and resets it; block records come from `records` (the game
  /// heap when null). A page size of 0 means no pages.
  void Init(uint32_t base, uint32_t extent, uint32_t capacity, uint32_t pageSize, uint32_t minFragment,
            Allocator* records);
  /// Frees every block but the first, which becomes one free block over the extent (split at
  /// the pages inside it), followed by the end block.
  void Reset();
  /// A block of `size` bytes whose data offset is a multiple of `alignment` counted from its
  /// page start (0 counts as 1), or null when the capacity or a page cannot hold it.
  RangeBlock* Alloc(uint32_t size, uint32_t alignment);
  /// The block becomes free, merged with free neighbours; false (logged) when `block` is not
  /// an allocated block of this allocator.
  bool Free(RangeBlock* block);
  /// Frees every block record; Init starts again.
  void Destroy();

  uint32_t GetBase() const { return base_; }
  uint32_t GetExtent() const { return extent_; }
  uint32_t GetCapacity() const { return capacity_; }
  uint32_t GetPageSize() const { return pageSize_; }
  /// The base divided by the page size (0 without pages).
  uint32_t GetFirstPage() const { return firstPage_; }
  /// The first block in address order (null before Init).
  const RangeBlock* GetFirstBlock() const { return first_; }
  /// The first free block (null when none).
  const RangeBlock* GetFreeList() const { return freeList_; }
  /// The first page marker (null when none).
  const RangeBlock* GetPageMarkers() const { return pageMarkers_; }
  /// Frees refused since Init.
  uint32_t GetRefusedFrees() const { return refusedFrees_; }

 private:
  struct RecordChunk;

  uint32_t Pad(uint32_t offset, uint32_t alignment) const;
  RangeBlock* AllocFirstFit(uint32_t size);
  RangeBlock* AllocFromTop(uint32_t size, uint32_t alignment);
  /// Step shared by aligned requests: the padding stays inside or becomes a free block.
  void ApplyPadding(RangeBlock* block, uint32_t pad);
  void Grow(uint32_t bytes);
  void SplitAtPages(RangeBlock* block);
  void RemoveBlock(RangeBlock* block);
  RangeBlock* InsertBefore(RangeBlock* block, uint32_t start);
  RangeBlock* InsertAfter(RangeBlock* block, uint32_t start);
  void PushFree(RangeBlock* block);
  void UnlinkFree(RangeBlock* block);
  /// The last block before the end block.
  RangeBlock* LastBlock() const { return last_->prev; }
  /// True when `block` is a record of this allocator's chunks.
  bool OwnsRecord(const RangeBlock* block) const;
  RangeBlock* NewRecord(uint32_t start, RangeBlock::State state);
  void RecycleRecord(RangeBlock* block);

  uint32_t base_ = 0;
  uint32_t extent_ = 0;
  uint32_t capacity_ = 0;
  uint32_t pageSize_ = 0;
  uint32_t firstPage_ = 0;
  uint32_t minFragment_ = 0;
  RangeBlock* first_ = nullptr;
  RangeBlock* last_ = nullptr;  ///< the end block
  RangeBlock* freeList_ = nullptr;
  RangeBlock* pageMarkers_ = nullptr;
  Allocator* records_ = nullptr;
  RecordChunk* chunks_ = nullptr;
  RangeBlock* spareRecords_ = nullptr;  ///< records ready for reuse, linked through `next`
  uint32_t refusedFrees_ = 0;
};

}  // namespace zyn
