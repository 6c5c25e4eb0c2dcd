/*
 * Hands out equal-sized blocks from a free list threaded through the free blocks themselves, and
 * refills it with chunks from the game heap. Alloc pops the front block, calling AddChunk first
 * when the list is empty and a grow count is set; Free pushes to the front. Chunks form a second
 * list, newest first, which serves the address queries and size figures and is given back only by
 * the destructor. CreateFixedAllocator builds an instance in the static arena and derives its
 * alignment from the block size.
 */
#include "engine/core/memory/FixedAllocator.h"

#include "engine/core/memory/GameHeapAllocator.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/core/memory/StackAllocator.h"

#include <cstring>
#include <new>

namespace zyn {
namespace {
// The mask works only for a power-of-two alignment: 13 with alignment 4 becomes 16.
uint32_t RoundUp(uint32_t value, uint32_t alignment) { return (value + alignment - 1) & ~(alignment - 1); }
bool IsPowerOfTwo(uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

// Free blocks may be only 4-aligned: their link word is read and written bytewise.
void* ReadLink(const void* block) {
  void* next;
  memcpy(&next, block, sizeof(next));
  return next;
}
void WriteLink(void* block, void* next) { memcpy(block, &next, sizeof(next)); }

// A free block must have room for its link, a whole pointer, hence the minimum of 8 bytes.
uint32_t FixedBlockSize(uint32_t blockSize) { return blockSize < 8 ? 8 : blockSize; }

uint32_t FixedAlignment(uint32_t blockSize, uint32_t alignment) {
  blockSize = FixedBlockSize(blockSize);
  if (alignment == 0) alignment = GameHeap().GetAlignment();
  // Lowering the alignment keeps small blocks small: size 8 with alignment 16 stays 8 bytes. Size
  // 12 is no power of two, so it keeps alignment 16 and is later rounded up to 16.
  if (IsPowerOfTwo(blockSize) && blockSize < alignment) alignment = blockSize;
  return alignment;
}
}  // namespace

// blockSize_ is rounded with alignment_ during member initialisation, so alignment_ must stay
// declared before it. Size 20 with alignment 16 gives 32-byte blocks. chunkHeader_ is declared
// ahead of both and is therefore set in the body.
template <class P, class C>
FixedAllocatorByPolicy<P, C>::FixedAllocatorByPolicy(uint32_t blockSize, uint32_t initialCount, uint32_t growCount,
                                                     uint32_t alignment, MemCategory category, bool flag)
    : Allocator("FixedBlock"),
      alignment_(FixedAlignment(blockSize, alignment)),
      blockSize_(RoundUp(FixedBlockSize(blockSize), alignment_)),
      growCount_(growCount),
      category_(category),
      flag_(flag) {
  chunkHeader_ = ChunkHeaderBytes(sizeof(Chunk), alignment_);
  if (initialCount != 0) AddChunk(initialCount);
}

template <class P, class C>
FixedAllocatorByPolicy<P, C>::~FixedAllocatorByPolicy() {
  GameHeapAllocator& heap = GameHeap();
  while (chunks_ != nullptr) {
    // The link lies inside the memory about to be freed, so it is read first. Blocks still in use
    // become invalid with their chunk.
    Chunk* older = chunks_->next;
    heap.Free(chunks_);
    chunks_ = older;
  }
}

template <class P, class C>
void FixedAllocatorByPolicy<P, C>::AddChunk(uint32_t blockCount) {
  // The product is formed in 64 bits so that a large count cannot wrap below the limit. On this
  // return or a failed heap request nothing has changed, and the free list stays as it was.
  const uint64_t bytes = uint64_t(blockCount) * blockSize_;
  if (bytes >= 0x80000000) return;
  auto* memory = static_cast<unsigned char*>(GameHeap().TryAlloc(bytes + chunkHeader_ + alignment_, kMemMisc));
  if (memory == nullptr) return;
  auto* chunk = reinterpret_cast<Chunk*>(memory);
  // The chunk record sits at the start of the heap memory, and the blocks begin at the next
  // aligned address after the header. The extra alignment_ bytes in the request cover this shift,
  // so the last block still fits.
  const uintptr_t first =
      (reinterpret_cast<uintptr_t>(memory) + chunkHeader_ + alignment_ - 1) & ~uintptr_t(alignment_ - 1);
  chunk->firstBlock = reinterpret_cast<unsigned char*>(first);
  chunk->bytes = static_cast<uint32_t>(bytes);
  chunk->blockCount = blockCount;
  chunk->next = chunks_;
  chunks_ = chunk;
  // Pushed from the last block to the first, so the first block comes out first.
  for (uint32_t i = blockCount; i-- > 0;) {
    void* block = chunk->firstBlock + size_t(i) * blockSize_;
    WriteLink(block, freeList_);
    freeList_ = block;
  }
  freeBlocks_ += blockCount;
}

template <class P, class C>
int FixedAllocatorByPolicy<P, C>::GetKind() const {
  return kAllocatorFixedBlock;
}

template <class P, class C>
uint32_t FixedAllocatorByPolicy<P, C>::GetAlignment() const {
  return alignment_;
}

template <class P, class C>
uint32_t FixedAllocatorByPolicy<P, C>::GetAvailableSize() const {
  return blockSize_;
}

template <class P, class C>
uint32_t FixedAllocatorByPolicy<P, C>::GetFootprint() const {
  GameHeapAllocator& heap = GameHeap();
  AllocStats heapStats;
  heap.GetStats(&heapStats);
  uint32_t footprint = 0;
  for (const Chunk* chunk = chunks_; chunk != nullptr; chunk = chunk->next) {
    footprint += heap.GetBlockSize(chunk) + heapStats.overheadPerBlock + heapStats.debugPerBlock;
  }
  return footprint;
}

template <class P, class C>
void FixedAllocatorByPolicy<P, C>::GetStats(AllocStats* stats) const {
  GameHeapAllocator& heap = GameHeap();
  AllocStats heapStats;
  heap.GetStats(&heapStats);
  *stats = {0, 0, 0, 0};
  for (const Chunk* chunk = chunks_; chunk != nullptr; chunk = chunk->next) {
    // Whatever the heap block holds beyond the blocks themselves, such as the chunk header and
    // alignment padding, counts as overhead.
    stats->overheadHeld += heap.GetBlockSize(chunk) + heapStats.overheadPerBlock - chunk->bytes;
    stats->debugHeld += heapStats.debugPerBlock;
  }
}

template <class P, class C>
bool FixedAllocatorByPolicy<P, C>::ContainsAddress(const void* address) const {
  const auto* byte = static_cast<const unsigned char*>(address);
  for (const Chunk* chunk = chunks_; chunk != nullptr; chunk = chunk->next) {
    if (byte >= chunk->firstBlock && byte < chunk->firstBlock + chunk->bytes) return true;
  }
  return false;
}

template <class P, class C>
bool FixedAllocatorByPolicy<P, C>::IsBlockStart(const void* block) const {
  const uintptr_t address = reinterpret_cast<uintptr_t>(block);
  if ((address & (alignment_ - 1)) != 0 || !ContainsAddress(block)) return false;
  for (const Chunk* chunk = chunks_; chunk != nullptr; chunk = chunk->next) {
    const uintptr_t first = reinterpret_cast<uintptr_t>(chunk->firstBlock);
    // Alignment alone does not prove a block start: with 32-byte blocks aligned to 16, the address
    // 16 bytes into a block passes the first test and is refused here.
    if (address >= first && address < first + chunk->bytes && (address - first) % blockSize_ != 0) return false;
  }
  // Blocks carry no in-use mark, so a live one is recognised by its absence from the free list;
  // the cost grows with the list's length.
  for (const void* free = freeList_; free != nullptr; free = ReadLink(free)) {
    if (free == block) return false;
  }
  return true;
}

template <class P, class C>
uint32_t FixedAllocatorByPolicy<P, C>::GetBlockSize(const void* /*block*/) const {
  return blockSize_;
}

template <class P, class C>
uint32_t FixedAllocatorByPolicy<P, C>::GetBlockSizeWithHeader(const void* /*block*/) const {
  return blockSize_;
}

template <class P, class C>
uint32_t FixedAllocatorByPolicy<P, C>::RoundRequest(uint32_t /*size*/) const {
  return blockSize_;
}

template <class P, class C>
void* FixedAllocatorByPolicy<P, C>::Alloc(size_t /*size*/, MemCategory /*category*/) {
  policy_.Enter();
  // Growth happens between Enter and Leave, so a locking policy would cover the chunk and free
  // lists too. If AddChunk adds nothing, the list is still empty and the caller gets null.
  if (freeList_ == nullptr && growCount_ != 0) AddChunk(growCount_);
  void* block = freeList_;
  if (block != nullptr) {
    freeList_ = ReadLink(block);
    --freeBlocks_;
  }
  policy_.Leave();
  return block;
}

template <class P, class C>
void FixedAllocatorByPolicy<P, C>::Free(void* block) {
  if (block == nullptr) return;
  policy_.Enter();
  // The link overwrites the block's first bytes, so its contents are gone after this call. The
  // block must be one this allocator handed out and not yet returned, or the list would run into
  // foreign memory or loop.
  WriteLink(block, freeList_);
  freeList_ = block;
  ++freeBlocks_;
  policy_.Leave();
}

template <class P, class C>
bool FixedAllocatorByPolicy<P, C>::IsEmpty() const {
  // Chunks stay until destruction, so this remains false once a chunk exists, even with every
  // block free.
  return chunks_ == nullptr;
}

template <class P, class C>
uintptr_t FixedAllocatorByPolicy<P, C>::NextBlock(uintptr_t /*iterator*/) const {
  return 0;
}

template <class P, class C>
void* FixedAllocatorByPolicy<P, C>::BlockFromIterator(uintptr_t iterator) const {
  if (iterator == 0) return nullptr;
  return reinterpret_cast<void*>(iterator + GetGlobals()->headerBytes + 4);
}

template class FixedAllocatorByPolicy<Policy_NoThreadSafety, DefaultFixedAllocatorConfig>;

Allocator* CreateFixedAllocator(uint32_t blockSize, uint32_t initialCount, uint32_t growCount, uint32_t maxAlignment) {
  // The check in the Allocator constructor would come too late here, because the arena space is
  // taken before the constructor runs.
  if (!g_memorySystemSetUp) InitMemorySystem();
  blockSize = RoundUp(blockSize, 4);
  // For 24 this gives 8, for 20 it gives 4. Size 0 gives 0, which the next line raises to 4; the
  // constructor then makes the blocks 8 bytes.
  uint32_t alignment = blockSize & (0u - blockSize);  // largest power of two dividing it
  if (alignment < 4) alignment = 4;
  if (maxAlignment != 0 && alignment > maxAlignment) alignment = maxAlignment;
  return new (PlaceInStaticArena(sizeof(FixedAllocator)))
      FixedAllocator(blockSize, initialCount, growCount, alignment, kMemAlloc, false);
}

}  // namespace zyn
