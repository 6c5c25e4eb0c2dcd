/*
 * Puts block and byte accounting, a lock and out-of-memory reports around a Heap that does the
 * actual placing of blocks. Alloc goes through TryAlloc, and Realloc of null goes through Alloc.
 * Heap and counters change together inside one hold, so the two stay in step, while queries read
 * either of them directly. Used bytes are counted in whole chunks, overhead included, and
 * GetFreeBytes builds on that figure. A walk starts with iterator 0 and steps through NextBlock,
 * with BlockFromIterator turning each result into a block address.
 */
#include "engine/core/memory/GameHeapAllocator.h"

#include "engine/core/FatalError.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/core/memory/OSHeapAllocator.h"

namespace zyn {
namespace {
// Counters change only under the allocator's lock: a plain read-modify-write suffices.
template <class T>
void AddRelaxed(std::atomic<T>& counter, T delta) {
  counter.store(counter.load(std::memory_order_relaxed) + delta, std::memory_order_relaxed);
}
}  // namespace

GameHeapAllocator::GameHeapAllocator(const char* name, Heap* heap, bool threadSafe)
    : HeapAllocator(name),
      headerBytes_(static_cast<int32_t>(GetGlobals()->headerBytes)),
      debugBytes_(static_cast<int32_t>(GetGlobals()->headerBytes + GetGlobals()->extraBytes)),
      heap_(heap),
      threadSafe_(threadSafe) {}

bool GameHeapAllocator::IsDefaultHeap() const {
  return static_cast<const GameHeapAllocator*>(GetGlobals()->defaultHeap) == this;
}

int GameHeapAllocator::GetKind() const { return kAllocatorHeap; }

uint32_t GameHeapAllocator::GetAlignment() const { return heap_->GetAlignment(); }

// Free chunks inside the committed part are not counted here, unlike in GetFreeBytes.
uint32_t GameHeapAllocator::GetAvailableSize() const { return heap_->GetReservedSize() - heap_->GetCommitted(); }

uint32_t GameHeapAllocator::GetFootprint() const { return heap_->GetCommitted(); }

void GameHeapAllocator::GetStats(AllocStats* stats) const {
  *stats = {Heap::kChunkOverhead, static_cast<uint32_t>(debugBytes_), 0, 0};
}

bool GameHeapAllocator::ContainsAddress(const void* address) const {
  const uintptr_t value = reinterpret_cast<uintptr_t>(address);
  const uintptr_t start = heap_->GetHeapStart();
  // kGrowFailed as the start stands for a heap that has not obtained memory yet.
  return start != Heap::kGrowFailed && value >= start &&
         value < reinterpret_cast<uintptr_t>(heap_->GetTopChunk());
}

bool GameHeapAllocator::IsBlockStart(const void* block) const {
  return heap_->IsBlockStart(static_cast<const char*>(block) - headerBytes_);
}

uint32_t GameHeapAllocator::GetBlockSize(const void* block) const {
  const char* heapBlock = static_cast<const char*>(block) - headerBytes_;
  // A block not in use yields minus the debug bytes as an unsigned value, which is 0 only when
  // there are none.
  if (!heap_->IsInUse(heapBlock)) return static_cast<uint32_t>(-debugBytes_);
  return heap_->ChunkSize(heapBlock) - Heap::kChunkOverhead - static_cast<uint32_t>(debugBytes_);
}

uint32_t GameHeapAllocator::GetBlockSizeWithHeader(const void* block) const {
  return GetBlockSize(block) + Heap::kChunkOverhead;
}

uint32_t GameHeapAllocator::RoundRequest(uint32_t size) const {
  const uint32_t mask = heap_->GetAlignment() - 1;
  // The mask works because Heap accepts only powers of two as alignment. At 16, a request of 100
  // gives (100 + 4 + 15) & ~15 = 112.
  return (size + Heap::kChunkOverhead + mask) & ~mask;
}

bool GameHeapAllocator::CanValidate() const { return true; }

bool GameHeapAllocator::ReservedQuery1(uint32_t /*word*/) const { return true; }

bool GameHeapAllocator::ReservedQuery2() const { return true; }

// Call with the lock held. The chunk size is counted, not the requested size, because Free can
// read it back from the heap and subtract the same amount.
void GameHeapAllocator::AddBlock(uint32_t chunkSize) {
  AddRelaxed(liveBlocks_, 1);
  AddRelaxed(usedBytes_, chunkSize);
  AddRelaxed(blocksTaken_, uint64_t{1});
}

void* GameHeapAllocator::TryAlloc(size_t size, MemCategory /*category*/) {
  platform::HeapLock::Hold hold(lock_, !threadSafe_);
  void* block = heap_->Malloc(size);
  if (block != nullptr) AddBlock(heap_->ChunkSize(block));
  return block;
}

void* GameHeapAllocator::Alloc(size_t size, MemCategory category) {
  void* block = TryAlloc(size, category);
  if (block == nullptr && IsDefaultHeap()) {
    // This figure can exceed the request that failed: it includes scattered free chunks, while a
    // block needs one contiguous run.
    const ptrdiff_t freeBytes = GetFreeBytes();
    FatalError(
        "ERROR: Out of memory.  Often caused by out-of-date content (rebuild!), or due to heap "
        "fragmentation!), \"%s\" requested %zu bytes (%.1f kB %.1f MB) (%zd total free (%.1f kB %.1f MB))\n",
        MemCategoryName(category), size, static_cast<double>(size) / 1024.0, static_cast<double>(size) / 1048576.0,
        freeBytes, static_cast<double>(freeBytes) / 1024.0, static_cast<double>(freeBytes) / 1048576.0);
  }
  return block;
}

void* GameHeapAllocator::AllocAligned(size_t alignment, size_t size, MemCategory category) {
  void* block;
  {
    // The inner scope ends the hold before the failure report below is put together.
    platform::HeapLock::Hold hold(lock_, !threadSafe_);
    block = heap_->Memalign(alignment, size);
    if (block != nullptr) AddBlock(heap_->ChunkSize(block));
  }
  if (block == nullptr && IsDefaultHeap()) {
    const ptrdiff_t freeBytes = GetFreeBytes();
    FatalError("ERROR: Out of memory, \"%s\" requested %zu bytes (%.1f kB %.1f MB) (%zd total free (%.1f kB %.1f MB))\n",
               MemCategoryName(category), size, static_cast<double>(size) / 1024.0,
               static_cast<double>(size) / 1048576.0, freeBytes, static_cast<double>(freeBytes) / 1024.0,
               static_cast<double>(freeBytes) / 1048576.0);
  }
  return block;
}

void GameHeapAllocator::Free(void* block) {
  if (block == nullptr) return;
  platform::HeapLock::Hold hold(lock_, !threadSafe_);
  AddRelaxed(liveBlocks_, -1);
  // The size must be read before the heap frees the block, since merging with a neighbour can
  // rewrite the chunk header. Adding 0u - size subtracts it through unsigned wraparound.
  AddRelaxed(usedBytes_, 0u - heap_->ChunkSize(block));
  heap_->Free(block);
}

void* GameHeapAllocator::Realloc(void* block, size_t size) {
  // This comes ahead of the hold because Alloc reaches the lock itself through TryAlloc.
  if (block == nullptr) return Alloc(size, kMemMisc);
  platform::HeapLock::Hold hold(lock_, !threadSafe_);
  const uint32_t oldSize = heap_->ChunkSize(block);
  // A failed resize returns null without a report, even on the default heap, and leaves the
  // counters as they were.
  void* resized = heap_->Realloc(block, size);
  // Shrinking relies on wraparound too: from 64 to 32 the difference is 2^32 - 32, which lowers
  // the sum by 32.
  if (resized != nullptr) AddRelaxed(usedBytes_, heap_->ChunkSize(resized) - oldSize);
  if (resized != nullptr && resized != block) AddRelaxed(blocksTaken_, uint64_t{1});
  return resized;
}

// The heap's own first block never passes through AddBlock, so it does not keep an allocator from
// being empty.
bool GameHeapAllocator::IsEmpty() const { return liveBlocks_.load(std::memory_order_relaxed) == 0; }

// Iterator 0 both begins a walk and marks its end, so a caller must stop on 0 or it starts over.
// Fetch the next iterator before freeing the current block, whose header may be merged away.
uintptr_t GameHeapAllocator::NextBlock(uintptr_t iterator) const {
  // The heap's own first block is not one of ours: walks start behind it.
  const void* from = iterator != 0 ? reinterpret_cast<const void*>(iterator) : heap_->GetFirstBlock();
  // Without a first block the heap failed to get its initial chunk, so there is nothing to walk.
  if (from == nullptr) return 0;
  return reinterpret_cast<uintptr_t>(heap_->NextInUseBlock(from));
}

void* GameHeapAllocator::BlockFromIterator(uintptr_t iterator) const {
  return iterator == 0 ? nullptr : reinterpret_cast<void*>(iterator + static_cast<uintptr_t>(headerBytes_));
}

uint32_t GameHeapAllocator::GetHeapSize() const { return heap_->GetReservedSize(); }

int32_t GameHeapAllocator::GetFreeBytes() const {
  // The signed result lets an overdrawn heap show as negative: size 1000, reserve 300 and 800 used
  // give -100.
  return static_cast<int32_t>(GetHeapSize() - reserve_ - GetUsedBytes());
}

uint32_t GameHeapAllocator::GetPageSize() const { return Heap::kPageSize; }

uintptr_t GameHeapAllocator::GetHeapEnd() const {
  return reinterpret_cast<uintptr_t>(heap_->GetFirstBlock()) + heap_->GetCommitted();
}

void GameHeapAllocator::SetReserve(uint32_t bytes) { reserve_ = bytes; }

uint32_t GameHeapAllocator::GetUsedBytes() const { return usedBytes_.load(std::memory_order_relaxed); }

Heap* GameHeapAllocator::GetHeap() const { return heap_; }

}  // namespace zyn
