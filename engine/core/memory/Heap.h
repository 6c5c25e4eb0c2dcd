#pragma once
// The general-purpose heap under every heap allocator: a boundary-tag allocator with
// 128 size bins (exact sizes below 512 bytes, sorted ranges above, found through a
// bitmap of bin blocks), a top chunk that borders the break and a last-remainder
// chunk that serves runs of small requests. Its memory comes from the virtual `Grow`,
// which the two heap kinds implement: OSHeap over reserved address space, MemBlockHeap
// inside a caller's block.
//
//   zyn::MemBlockHeap heap(buffer, sizeof(buffer), 0, 16);
//   void* block = heap.Malloc(100);            // at least 100 usable bytes, or null
//   block = heap.Realloc(block, 200);          // may move; null leaves the old block
//   heap.Free(block);
//
// Chunk format: {u32 previous size, u32 size | previous-in-use bit}, the block 8 bytes
// after the chunk start; a chunk in use costs the 4-byte size word (the next chunk's
// previous-size word is part of the block). Free chunks link into their bins through
// two 32-bit offsets in their block, so the smallest chunk is 16 bytes on every build.
// Freed chunks of up to 1 KiB wait on quick lists, one per size, that the next request
// of that size takes first (up to 1 MiB of them in all, so a collector's sweep of
// thousands of objects of one size comes back without a merge and re-split each); they
// join the bins when the heap would otherwise grow (or on ReleaseQuickChunks). Walks and
// queries treat them as free.
// Takes no locks: the owning allocator serialises every call.

#include <cstddef>
#include <cstdint>

// Reads of a chunk header, which stays poisoned for the sanitizer (inlined elsewhere).
#if defined(VALLORN_ASAN)
#define VALLORN_HEAP_HEADER_ACCESS __attribute__((no_sanitize_address))
#else
#define VALLORN_HEAP_HEADER_ACCESS inline
#endif

namespace zyn {

namespace heap_detail {
struct Chunk;
}

class Heap {
 public:
  /// Returned by `Grow` when the break cannot move.
  static constexpr uintptr_t kGrowFailed = ~uintptr_t(0);
  /// Smallest chunk; a split leaves a remainder only when it is at least this big.
  static constexpr uint32_t kMinChunkSize = 16;
  /// Bytes of bookkeeping in a chunk in use (its size word).
  static constexpr uint32_t kChunkOverhead = 4;
  /// A top chunk this big after a free gives whole pages back.
  static constexpr uint32_t kTrimThreshold = 131072;
  /// Growth granularity.
  static constexpr uint32_t kPageSize = 4096;
  /// Largest chunk kept on a quick list when freed.
  static constexpr uint32_t kQuickMaxChunk = 1024;
  /// Bytes of chunks the quick lists keep at most, all sizes together.
  static constexpr uint32_t kQuickMaxBytes = 1048576;

  Heap(const Heap&) = delete;
  Heap& operator=(const Heap&) = delete;
  virtual ~Heap();

  /// Bytes of address space the heap may ever use.
  virtual uint32_t GetReservedSize() const = 0;
  /// Moves the break by `delta` bytes: the old break when growing, the new break when
  /// shrinking, the break itself for 0, or kGrowFailed.
  virtual uintptr_t Grow(intptr_t delta) = 0;

  /// A block of at least `bytes` usable bytes, or null.
  void* Malloc(size_t bytes);
  /// Returns a block; null does nothing.
  void Free(void* block);
  /// Resizes a block, moving it when needed; null `block` is Malloc; on failure returns
  /// null and leaves the old block as it was.
  void* Realloc(void* block, size_t bytes);
  /// A block whose address plus the alignment offset is a multiple of `alignment`
  /// (a power of two), or null.
  void* Memalign(size_t alignment, size_t bytes);
  /// Gives whole free pages above the top chunk back, keeping `pad` bytes; true when it did.
  bool Trim(size_t pad);
  /// Merges every chunk waiting on a quick list into the bins (and the top chunk).
  void ReleaseQuickChunks();

  /// The next block in use after `block` in address order, or null at the top chunk.
  void* NextInUseBlock(const void* block) const;
  /// True when `pointer` is the block of a chunk in use.
  bool IsBlockStart(const void* pointer) const;
  /// Size of the chunk behind a block: its usable bytes plus the 4-byte size word.
  VALLORN_HEAP_HEADER_ACCESS uint32_t ChunkSize(const void* block) const {
    return reinterpret_cast<const uint32_t*>(block)[-1] & ~uint32_t(3);
  }
  /// True when the chunk behind `block` is marked in use.
  bool IsInUse(const void* block) const;
  /// Bytes a request of `bytes` takes: plus the size word, rounded up to the alignment,
  /// at least 16; 0 when the request is too big for any heap.
  uint32_t RequestChunkSize(size_t bytes) const;

  /// Every block plus the alignment offset is a multiple of this.
  uint32_t GetAlignment() const { return alignment_; }
  /// Bytes obtained through Grow and not given back.
  uint32_t GetCommitted() const { return committed_; }
  /// Highest value GetCommitted has had.
  uint32_t GetPeakCommitted() const { return peakCommitted_; }
  /// First address obtained through Grow (kGrowFailed before the first).
  uintptr_t GetHeapStart() const { return heapStart_; }
  /// Start of the top chunk (null before the first growth).
  const void* GetTopChunk() const { return top_; }
  /// Size of the top chunk.
  uint32_t GetTopSize() const;
  /// The 4-byte block the heap makes for itself at construction (null when it did not fit).
  void* GetFirstBlock() const { return firstBlock_; }
  /// Address just after the first block's usable bytes.
  uintptr_t GetFirstBlockEnd() const { return firstBlockEnd_; }

 protected:
  Heap(uint32_t alignmentOffset, uint32_t alignment);
  /// Fixes the lowest address the heap can ever hand out and makes the first block;
  /// called at the end of each kind's constructor, once Grow works.
  void Start(uintptr_t lowestAddress);

 private:
  using Chunk = heap_detail::Chunk;
  struct BinHead {
    uint32_t first;  // largest chunk (link 0: the bin is empty)
    uint32_t last;   // smallest chunk, where searches begin
  };
  static constexpr int kBinCount = 128;
  static constexpr int kQuickLists = kQuickMaxChunk / 8 + 1;

  Chunk* MallocChunk(uint32_t chunkSize);
  Chunk* ReallocChunk(Chunk* chunk, uint32_t chunkSize);
  void FreeChunk(Chunk* chunk);
  void FreeChunkOrKeep(Chunk* chunk);
  void ExtendTop(uint32_t chunkSize);
  Chunk* SplitOffLastRemainder(Chunk* victim, uint32_t victimSize, uint32_t chunkSize);
  void FreeTail(Chunk* chunk, uint32_t chunkSize, uint32_t newSize);

  uint32_t LinkOf(const Chunk* chunk) const { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(chunk) - linkBase_); }
  Chunk* ChunkAt(uint32_t link) const { return reinterpret_cast<Chunk*>(linkBase_ + link); }
  Chunk* Smallest(int bin) const { return bins_[bin].last ? ChunkAt(bins_[bin].last) : nullptr; }
  Chunk* NextLarger(const Chunk* chunk) const;
  void PlaceInBin(Chunk* chunk, uint32_t size);
  void Unlink(int bin, Chunk* chunk);
  void RemoveFree(Chunk* chunk);
  const Chunk* StepOver(const Chunk* chunk) const;

  uint32_t binBlocks_ = 0;  // bit k: bins 4k to 4k+3 may hold chunks
  BinHead bins_[kBinCount] = {};
  Chunk* top_ = nullptr;
  Chunk* lastRemainder_ = nullptr;
  Chunk* quick_[kQuickLists] = {};  // by chunk size / 8, linked through `next`
  uint32_t quickBytes_ = 0;
  uintptr_t linkBase_ = 0;  // free-list links are offsets from here
  uint32_t alignment_;
  uint32_t alignmentOffset_;
  uintptr_t heapStart_ = kGrowFailed;
  uint32_t peakCommitted_ = 0;
  uint32_t committed_ = 0;
  void* firstBlock_ = nullptr;
  uintptr_t firstBlockEnd_ = 0;
  bool trimEnabled_ = true;
};

}  // namespace zyn
