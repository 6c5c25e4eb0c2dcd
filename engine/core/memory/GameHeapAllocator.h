#pragma once
// Heap allocators: an Allocator over an embedded Heap, with block and byte counts and
// a lock around every change, so one heap can serve every thread.
//
//   zyn::GameHeapAllocator& heap = zyn::GameHeap();              // MemorySystem.h
//   void* block = heap.Alloc(100, zyn::kMemMisc);                // the default heap reports when out of memory
//   block = heap.Realloc(block, 400);                            // null leaves the old block
//   void* aligned = heap.AllocAligned(64, 256, zyn::kMemMisc);
//   heap.Free(aligned);
//
// The kinds: OSHeapAllocator (its own reserved address space; the default heap behind
// global new) and MemHeapAllocator / ThreadSafeMemHeapAllocator (inside a caller's
// block). Only the default heap allocator treats running out of memory as fatal; every
// other one returns null. Queries take no lock.

#include "engine/core/memory/Allocator.h"
#include "engine/core/memory/Heap.h"
#include "platform/memory/HeapLock.h"

#include <atomic>

namespace zyn {

/// Base of the allocators built on a Heap.
class HeapAllocator : public Allocator {
 protected:
  using Allocator::Allocator;
};

class GameHeapAllocator : public HeapAllocator {
 public:
  int GetKind() const override;
  uint32_t GetAlignment() const override;
  /// Reserved bytes not yet committed.
  uint32_t GetAvailableSize() const override;
  /// Committed bytes.
  uint32_t GetFootprint() const override;
  void GetStats(AllocStats* stats) const override;
  /// True from the heap's start up to its top chunk.
  bool ContainsAddress(const void* address) const override;
  bool IsBlockStart(const void* block) const override;
  uint32_t GetBlockSize(const void* block) const override;
  uint32_t GetBlockSizeWithHeader(const void* block) const override;
  /// The chunk a request takes: size plus 4, rounded up to the alignment.
  uint32_t RoundRequest(uint32_t size) const override;
  bool CanValidate() const override;
  bool ReservedQuery1(uint32_t word) const override;
  /// TryAlloc; on the default heap allocator a failure is fatal with a report naming the category.
  void* Alloc(size_t size, MemCategory category) override;
  void Free(void* block) override;
  bool IsEmpty() const override;
  uintptr_t NextBlock(uintptr_t iterator) const override;
  void* BlockFromIterator(uintptr_t iterator) const override;
  bool ReservedQuery2() const override;

  /// The heap's reserved size.
  virtual uint32_t GetHeapSize() const;
  /// GetHeapSize less the reserve less the used bytes.
  virtual int32_t GetFreeBytes() const;
  /// Growth granularity.
  virtual uint32_t GetPageSize() const;
  /// The heap's first block plus its committed bytes.
  virtual uintptr_t GetHeapEnd() const;
  /// Bytes GetFreeBytes keeps back.
  virtual void SetReserve(uint32_t bytes);
  /// Sum of the chunk sizes of the live blocks.
  virtual uint32_t GetUsedBytes() const;
  /// A block or null; never reports.
  virtual void* TryAlloc(size_t size, MemCategory category);
  /// A block at a multiple of `alignment`; on the default heap allocator a failure is fatal.
  virtual void* AllocAligned(size_t alignment, size_t size, MemCategory category);
  /// Resizes a block (null allocates with kMemMisc); null on failure, the old block intact.
  virtual void* Realloc(void* block, size_t size);
  /// The embedded heap.
  virtual Heap* GetHeap() const;

  /// Blocks handed out and not yet freed.
  int32_t GetLiveBlocks() const { return liveBlocks_.load(std::memory_order_relaxed); }
  /// Blocks handed out or moved by a resize since the allocator was made (a code path that
  /// must not allocate leaves it unchanged).
  uint64_t GetBlocksTaken() const { return blocksTaken_.load(std::memory_order_relaxed); }
  /// True for allocators that take a second lock around every change.
  bool IsThreadSafe() const { return threadSafe_; }

 protected:
  /// `heap` is the derived allocator's embedded heap (not yet constructed here).
  GameHeapAllocator(const char* name, Heap* heap, bool threadSafe);

 private:
  bool IsDefaultHeap() const;
  void AddBlock(uint32_t chunkSize);

  int32_t headerBytes_;
  int32_t debugBytes_;
  // Changed only under the lock; atomics so that lock-free queries read whole values
  // (relaxed: a query is a snapshot and orders nothing).
  std::atomic<int32_t> liveBlocks_{0};
  std::atomic<uint32_t> usedBytes_{0};
  std::atomic<uint64_t> blocksTaken_{0};
  uint32_t reserve_ = 0;
  Heap* heap_;
  bool threadSafe_;
  // Not taken by thread-safe allocators: their outer lock already serialises every change.
  platform::HeapLock lock_;
};

}  // namespace zyn
