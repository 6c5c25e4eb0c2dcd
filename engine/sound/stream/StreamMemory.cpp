/*
 * Splits one fixed byte budget between a pool of equal ring blocks and a general heap, both held
 * in one function-local record. InitStreamMemory fills that record and the accessors read it, so
 * the pool and heap references may be taken only between it and ShutdownStreamMemory.
 */
#include "engine/sound/stream/StreamMemory.h"

#include <new>

#include "engine/core/memory/MemorySystem.h"

namespace zyn {

namespace {

constexpr uint32_t kStreamBlockAlignment = 128;
constexpr uint32_t kStreamHeapGranularity = 2048;

struct StreamMemory {
  void* heapBlock = nullptr;
  MemHeapAllocator* heap = nullptr;
  FixedAllocator* pool = nullptr;
};

StreamMemory& Memory() {
  static StreamMemory memory;
  return memory;
}

}  // namespace

uint32_t StreamBlockBytes() {
  return kStreamConfiguredBlockBytes > kStreamLeastBlockBytes ? kStreamConfiguredBlockBytes : kStreamLeastBlockBytes;
}

// With 23038-byte blocks this is 16777216 / (23038 + 196608) = 76, the remainder dropped.
uint32_t StreamBlockCount() { return 0x1000000 / (StreamBlockBytes() + kStreamReadChunkBase); }

void InitStreamMemory() {
  StreamMemory& memory = Memory();
  if (memory.pool != nullptr) return;
  // The pool's 76 x 23038 = 1750888 bytes come off the budget, which leaves the heap 15026072.
  const uint32_t heapBytes = kStreamMemoryBytes - StreamBlockBytes() * StreamBlockCount();
  memory.heapBlock = GameHeap().Alloc(heapBytes, kMemMisc);
  memory.heap = new MemHeapAllocator(memory.heapBlock, heapBytes, kStreamHeapGranularity, "MemHeapAllocator");
  memory.pool = new FixedAllocator(StreamBlockBytes(), StreamBlockCount(), 0, kStreamBlockAlignment, kMemMisc, false);
}

void ShutdownStreamMemory() {
  StreamMemory& memory = Memory();
  delete memory.pool;
  // The allocator goes before the block it manages. Clearing the record afterwards lets
  // InitStreamMemory run again.
  delete memory.heap;
  if (memory.heapBlock != nullptr) GameHeap().Free(memory.heapBlock);
  memory = StreamMemory{};
}

bool StreamMemoryReady() { return Memory().pool != nullptr; }
FixedAllocator& StreamBlockPool() { return *Memory().pool; }
MemHeapAllocator& StreamHeap() { return *Memory().heap; }
uint32_t FreeStreamBlocks() { return Memory().pool != nullptr ? Memory().pool->GetFreeBlocks() : 0; }

}  // namespace zyn
