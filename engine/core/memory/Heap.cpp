// Compiled without AddressSanitizer instrumentation in sanitizer builds: the heap reads
// and writes its own chunk headers and free links, which stay poisoned for everyone else.
#include "engine/core/memory/Heap.h"

#include "engine/core/FatalError.h"
#include "engine/core/memory/MemoryPoison.h"

#include <cstring>

namespace zyn {

namespace heap_detail {
struct Chunk {
  uint32_t prevSize;  // size of the previous chunk while that one is free
  uint32_t size;      // this chunk's size | kPrevInUse
  uint32_t next;      // free chunks: links within their bin, offsets from the link base
  uint32_t prev;
};
static_assert(sizeof(Chunk) == Heap::kMinChunkSize, "a free chunk must fit the smallest chunk");
}  // namespace heap_detail

namespace {
using heap_detail::Chunk;

constexpr uint32_t kPrevInUse = 1;
// On a chunk still marked in use: it waits on a quick list.
constexpr uint32_t kQuick = 2;
constexpr uint32_t kSizeMask = ~uint32_t(3);
constexpr uint32_t kBlockOffset = 8;
constexpr uint32_t kFencePostSize = 4;
constexpr uint32_t kMinChunk = Heap::kMinChunkSize;
constexpr uint32_t kTopPad = 0;
constexpr uint32_t kSmallRequestLimit = 504;
constexpr uint32_t kBinsPerBlock = 4;
constexpr uint64_t kLargestRequest = 0x80000000;
constexpr uint64_t kLargestChunk = 0x7FFFFFFF;
// Links are offsets from 16 bytes below the lowest address, so 0 never names a chunk.
constexpr uintptr_t kLinkBias = 16;

inline uint32_t SizeOf(const Chunk* chunk) { return chunk->size & kSizeMask; }
inline Chunk* Above(const Chunk* chunk, uintptr_t bytes) {
  return reinterpret_cast<Chunk*>(reinterpret_cast<uintptr_t>(chunk) + bytes);
}
inline Chunk* Below(const Chunk* chunk, uintptr_t bytes) {
  return reinterpret_cast<Chunk*>(reinterpret_cast<uintptr_t>(chunk) - bytes);
}
inline bool PrevInUse(const Chunk* chunk) { return (chunk->size & kPrevInUse) != 0; }
// A chunk's in-use mark lives in the size word of the chunk after it.
inline bool InUseMarkAt(const Chunk* chunk, uint32_t size) { return PrevInUse(Above(chunk, size)); }
inline void SetInUseMarkAt(Chunk* chunk, uint32_t size) { Above(chunk, size)->size |= kPrevInUse; }
inline void SetHead(Chunk* chunk, uint32_t sizeAndFlag) { chunk->size = sizeAndFlag; }
inline void SetHeadSize(Chunk* chunk, uint32_t size) { chunk->size = (chunk->size & kPrevInUse) | size; }
inline void SetFoot(Chunk* chunk, uint32_t size) { Above(chunk, size)->prevSize = size; }
inline void* BlockOf(const Chunk* chunk) { return Above(chunk, kBlockOffset); }
inline Chunk* ChunkOf(const void* block) {
  return reinterpret_cast<Chunk*>(reinterpret_cast<uintptr_t>(block) - kBlockOffset);
}

int BinIndex(uint32_t size) {
  if (size < 512) return static_cast<int>(size >> 3);
  const uint32_t k = size >> 9;
  if (k <= 4) return static_cast<int>(56 + (size >> 6));
  if (k <= 20) return static_cast<int>(91 + (size >> 9));
  if (k <= 84) return static_cast<int>(110 + (size >> 12));
  if (k <= 340) return static_cast<int>(119 + (size >> 15));
  if (k <= 1364) return static_cast<int>(124 + (size >> 18));
  return 126;
}

inline uint32_t BlockBit(int bin) { return 1u << (static_cast<uint32_t>(bin) / kBinsPerBlock); }

// Quick lists are kept per 8 bytes of chunk size, so only sizes that are a multiple of 8
// wait on them (on a heap aligned to 4, a list would otherwise mix sizes 4 bytes apart).
inline bool FitsQuickList(uint32_t size) { return size <= Heap::kQuickMaxChunk && (size & 7) == 0; }

// Moves a block's bytes; the heap copies between chunks whose memory is poisoned.
void MoveBytes(void* to, const void* from, size_t bytes) {
  UnpoisonMemory(to, bytes);
  memmove(to, from, bytes);
}
}  // namespace

Heap::Heap(uint32_t alignmentOffset, uint32_t alignment)
    : alignment_(alignment), alignmentOffset_(alignmentOffset) {
  if (alignment < 4 || (alignment & (alignment - 1)) != 0) {
    FatalError("Heap alignment %u is not a power of two of at least 4\n", alignment);
  }
}

Heap::~Heap() = default;

void Heap::Start(uintptr_t lowestAddress) {
  linkBase_ = lowestAddress - kLinkBias;
  if (Chunk* chunk = MallocChunk(RequestChunkSize(4))) {
    firstBlock_ = BlockOf(chunk);
    firstBlockEnd_ = reinterpret_cast<uintptr_t>(firstBlock_) + SizeOf(chunk) - kChunkOverhead;
  }
}

uint32_t Heap::RequestChunkSize(size_t bytes) const {
  if (bytes >= kLargestRequest) return 0;
  const uint64_t mask = alignment_ - 1;
  uint64_t size = (static_cast<uint64_t>(bytes) + kChunkOverhead + mask) & ~mask;
  if (size < kMinChunk) size = kMinChunk;
  return size > kLargestChunk ? 0 : static_cast<uint32_t>(size);
}

uint32_t Heap::GetTopSize() const { return top_ ? SizeOf(top_) : 0; }

bool Heap::IsInUse(const void* block) const {
  const Chunk* chunk = ChunkOf(block);
  return chunk != top_ && (chunk->size & kQuick) == 0 && InUseMarkAt(chunk, SizeOf(chunk));
}

// ---- bins ----

Heap::Chunk* Heap::NextLarger(const Chunk* chunk) const { return chunk->prev ? ChunkAt(chunk->prev) : nullptr; }

void Heap::PlaceInBin(Chunk* chunk, uint32_t size) {
  const int bin = BinIndex(size);
  BinHead& head = bins_[bin];
  binBlocks_ |= BlockBit(bin);
  // Small bins hold one size and take new chunks at the front; the others stay sorted,
  // largest first, so a search from the back meets the best fit first. A chunk goes in
  // front of the first one no larger than itself, found from whichever end is nearer.
  uint32_t after = head.first;
  uint32_t before = 0;
  if (size >= 512 && after != 0 && size < SizeOf(ChunkAt(after))) {
    const uint32_t largest = SizeOf(ChunkAt(head.first));
    const uint32_t smallest = SizeOf(ChunkAt(head.last));
    if (size < smallest || size - smallest < largest - size) {
      // From the back: step over chunks no larger than this one.
      before = head.last;
      while (before != 0 && SizeOf(ChunkAt(before)) <= size) before = ChunkAt(before)->prev;
      after = before != 0 ? ChunkAt(before)->next : head.first;
    } else {
      while (after != 0 && size < SizeOf(ChunkAt(after))) after = ChunkAt(after)->next;
      before = after != 0 ? ChunkAt(after)->prev : head.last;
    }
  }
  const uint32_t link = LinkOf(chunk);
  chunk->next = after;
  chunk->prev = before;
  if (before != 0) ChunkAt(before)->next = link; else head.first = link;
  if (after != 0) ChunkAt(after)->prev = link; else head.last = link;
}

void Heap::Unlink(int bin, Chunk* chunk) {
  BinHead& head = bins_[bin];
  if (chunk->prev != 0) ChunkAt(chunk->prev)->next = chunk->next; else head.first = chunk->next;
  if (chunk->next != 0) ChunkAt(chunk->next)->prev = chunk->prev; else head.last = chunk->prev;
}

void Heap::RemoveFree(Chunk* chunk) {
  if (chunk == lastRemainder_) {
    lastRemainder_ = nullptr;
  } else {
    Unlink(BinIndex(SizeOf(chunk)), chunk);
  }
}

// ---- allocation ----

void* Heap::Malloc(size_t bytes) {
  const uint32_t chunkSize = RequestChunkSize(bytes);
  if (chunkSize == 0) return nullptr;
  Chunk* chunk = MallocChunk(chunkSize);
  if (chunk == nullptr) return nullptr;
  UnpoisonMemory(BlockOf(chunk), bytes);
  return BlockOf(chunk);
}

Heap::Chunk* Heap::SplitOffLastRemainder(Chunk* victim, uint32_t victimSize, uint32_t chunkSize) {
  const uint32_t restSize = victimSize - chunkSize;
  Chunk* rest = Above(victim, chunkSize);
  SetHead(victim, chunkSize | kPrevInUse);
  SetHead(rest, restSize | kPrevInUse);
  SetFoot(rest, restSize);
  lastRemainder_ = rest;
  return victim;
}

Heap::Chunk* Heap::MallocChunk(uint32_t nb) {
  if (FitsQuickList(nb)) {
    const uint32_t list = nb >> 3;
    if (Chunk* victim = quick_[list]) {
      quick_[list] = victim->next != 0 ? ChunkAt(victim->next) : nullptr;
      quickBytes_ -= nb;
      victim->size &= ~kQuick;
      return victim;
    }
  }
  int bin;
  if (nb < kSmallRequestLimit) {
    // Exact-size bin, then the next one (a remainder below 16 bytes cannot be split off).
    // On a heap aligned to 4 a bin holds two sizes, the smaller one too small for nb.
    bin = static_cast<int>(nb >> 3);
    for (int candidate = bin; candidate <= bin + 1; ++candidate) {
      for (Chunk* victim = Smallest(candidate); victim != nullptr; victim = NextLarger(victim)) {
        const uint32_t size = SizeOf(victim);
        if (size < nb) continue;
        Unlink(candidate, victim);
        SetInUseMarkAt(victim, size);
        return victim;
      }
    }
    bin += 2;
  } else {
    bin = BinIndex(nb);
    bool tooBig = false;
    for (Chunk* victim = Smallest(bin); victim != nullptr; victim = NextLarger(victim)) {
      const uint32_t size = SizeOf(victim);
      if (size >= nb + kMinChunk) {
        tooBig = true;  // the block search starts again at this bin
        break;
      }
      if (size >= nb) {
        Unlink(bin, victim);
        SetInUseMarkAt(victim, size);
        return victim;
      }
    }
    if (!tooBig) ++bin;
  }

  if (Chunk* victim = lastRemainder_) {
    const uint32_t size = SizeOf(victim);
    if (size >= nb + kMinChunk) return SplitOffLastRemainder(victim, size, nb);
    lastRemainder_ = nullptr;
    if (size >= nb) {
      SetInUseMarkAt(victim, size);
      return victim;
    }
    PlaceInBin(victim, size);
  }

  uint32_t block = bin < kBinCount ? BlockBit(bin) : 0;
  if (block != 0 && block <= binBlocks_) {
    if ((block & binBlocks_) == 0) {
      bin = (bin & ~int(kBinsPerBlock - 1)) + int(kBinsPerBlock);
      block <<= 1;
      while ((block & binBlocks_) == 0) {
        bin += kBinsPerBlock;
        block <<= 1;
      }
    }
    for (;;) {
      const int startBin = bin;
      do {
        for (Chunk* victim = Smallest(bin); victim != nullptr; victim = NextLarger(victim)) {
          const uint32_t size = SizeOf(victim);
          if (size >= nb + kMinChunk) {
            Unlink(bin, victim);
            return SplitOffLastRemainder(victim, size, nb);
          }
          if (size >= nb) {
            Unlink(bin, victim);
            SetInUseMarkAt(victim, size);
            return victim;
          }
        }
      } while ((++bin & int(kBinsPerBlock - 1)) != 0);

      // Nothing in this block: forget it when no bin in front of the search start holds a chunk.
      for (int front = startBin;; ) {
        if ((front & int(kBinsPerBlock - 1)) == 0) {
          binBlocks_ &= ~block;
          break;
        }
        --front;
        if (bins_[front].first != 0) break;
      }
      block <<= 1;
      if (block == 0 || block > binBlocks_) break;
      while ((block & binBlocks_) == 0) {
        bin += kBinsPerBlock;
        block <<= 1;
      }
    }
  }

  uint32_t topSize = GetTopSize();
  if (topSize < nb + kMinChunk) {
    if (quickBytes_ != 0) {
      // Merged, the waiting chunks may serve the request before the heap grows.
      ReleaseQuickChunks();
      return MallocChunk(nb);
    }
    ExtendTop(nb);
    topSize = GetTopSize();
    if (topSize < nb + kMinChunk) return nullptr;
  }
  Chunk* victim = top_;
  SetHead(victim, nb | kPrevInUse);
  top_ = Above(victim, nb);
  SetHead(top_, (topSize - nb) | kPrevInUse);
  return victim;
}

void Heap::ExtendTop(uint32_t nb) {
  Chunk* const oldTop = top_;
  const uint32_t oldTopSize = GetTopSize();
  const uintptr_t oldEnd = reinterpret_cast<uintptr_t>(oldTop) + oldTopSize;
  const uintptr_t pageMask = kPageSize - 1;

  uintptr_t size = uintptr_t(nb) + kTopPad + kMinChunk;
  if (heapStart_ != kGrowFailed) size = (size + pageMask) & ~pageMask;
  const uintptr_t brk = Grow(static_cast<intptr_t>(size));
  if (brk == kGrowFailed) return;
  if (oldTop != nullptr && brk < oldEnd) return;  // someone else moved the break

  committed_ += static_cast<uint32_t>(size);
  PoisonMemory(reinterpret_cast<void*>(brk), size);
  if (oldTop != nullptr && brk == oldEnd) {
    SetHead(top_, (oldTopSize + static_cast<uint32_t>(size)) | kPrevInUse);
  } else {
    if (heapStart_ == kGrowFailed) {
      heapStart_ = brk;
    } else if (oldTop != nullptr) {
      committed_ += static_cast<uint32_t>(brk - oldEnd);
    }
    // The first chunk of the new memory must give an aligned block, and the next growth
    // must start on a page boundary.
    const uintptr_t alignMask = alignment_ - 1;
    const uintptr_t front = (alignment_ - ((brk + kBlockOffset + alignmentOffset_) & alignMask)) & alignMask;
    const uintptr_t newStart = brk + front;
    const uintptr_t correction = front + ((kPageSize - ((brk + size + front) & pageMask)) & pageMask);
    uintptr_t newEnd = brk + size;
    if (Grow(static_cast<intptr_t>(correction)) != kGrowFailed) {
      committed_ += static_cast<uint32_t>(correction);
      PoisonMemory(reinterpret_cast<void*>(newEnd), correction);
      newEnd += correction;
    } else if (newEnd < newStart + kMinChunk) {
      return;  // too little even without the rounding (the end of a memory block)
    }
    top_ = reinterpret_cast<Chunk*>(newStart);
    SetHead(top_, static_cast<uint32_t>(newEnd - newStart) | kPrevInUse);

    if (oldTop != nullptr) {
      if (oldTopSize < kMinChunk) {
        SetHead(top_, kPrevInUse);
        return;
      }
      // Fence the gap: the old top keeps what it can, then a fence-post and a header
      // spanning the gap, both marked in use so nothing merges across.
      const uint32_t keptSize = (oldTopSize - 12) & ~static_cast<uint32_t>(alignMask);
      SetHeadSize(oldTop, keptSize);
      Chunk* fence = Above(oldTop, keptSize);
      SetHead(fence, kFencePostSize | kPrevInUse);
      Chunk* gap = Above(fence, kFencePostSize);
      SetHead(gap, static_cast<uint32_t>(newStart - reinterpret_cast<uintptr_t>(gap)) | kPrevInUse);
      if (keptSize >= kMinChunk) FreeChunk(oldTop);
    }
  }
  if (committed_ > peakCommitted_) peakCommitted_ = committed_;
}

// ---- release ----

void Heap::Free(void* block) {
  if (block != nullptr) FreeChunkOrKeep(ChunkOf(block));
}

// A small chunk waits on its quick list unless it borders the top chunk.
void Heap::FreeChunkOrKeep(Chunk* chunk) {
  const uint32_t size = SizeOf(chunk);
  const uint32_t list = size >> 3;
  if (!FitsQuickList(size) || quickBytes_ + size > kQuickMaxBytes || Above(chunk, size) == top_) {
    FreeChunk(chunk);
    return;
  }
  PoisonMemory(BlockOf(chunk), size - kChunkOverhead);
  chunk->size |= kQuick;
  chunk->next = quick_[list] != nullptr ? LinkOf(quick_[list]) : 0;
  quick_[list] = chunk;
  quickBytes_ += size;
}

void Heap::ReleaseQuickChunks() {
  for (int list = 0; list < kQuickLists; ++list) {
    while (Chunk* chunk = quick_[list]) {
      quick_[list] = chunk->next != 0 ? ChunkAt(chunk->next) : nullptr;
      chunk->size &= ~kQuick;
      FreeChunk(chunk);
    }
  }
  quickBytes_ = 0;
}

void Heap::FreeChunk(Chunk* chunk) {
  const uint32_t head = chunk->size;
  uint32_t size = head & kSizeMask;
  PoisonMemory(BlockOf(chunk), size - kChunkOverhead);
  Chunk* next = Above(chunk, size);
  const uint32_t nextSize = SizeOf(next);

  if (next == top_) {
    size += nextSize;
    if ((head & kPrevInUse) == 0) {
      const uint32_t prevSize = chunk->prevSize;
      chunk = Below(chunk, prevSize);
      size += prevSize;
      RemoveFree(chunk);
    }
    SetHead(chunk, size | kPrevInUse);
    top_ = chunk;
    if (size >= kTrimThreshold) Trim(kTopPad);
    return;
  }

  next->size &= ~kPrevInUse;  // clears this chunk's in-use mark
  bool isLastRemainder = false;
  if ((head & kPrevInUse) == 0) {
    const uint32_t prevSize = chunk->prevSize;
    chunk = Below(chunk, prevSize);
    size += prevSize;
    if (chunk == lastRemainder_) {
      isLastRemainder = true;  // it grows in place and stays the last remainder
    } else {
      Unlink(BinIndex(prevSize), chunk);
    }
  }
  if (!InUseMarkAt(next, nextSize)) {
    size += nextSize;
    if (!isLastRemainder && next == lastRemainder_) {
      isLastRemainder = true;
      lastRemainder_ = chunk;
    } else {
      Unlink(BinIndex(nextSize), next);
    }
  }
  SetHead(chunk, size | kPrevInUse);
  SetFoot(chunk, size);
  if (!isLastRemainder) PlaceInBin(chunk, size);
}

bool Heap::Trim(size_t pad) {
  if (!trimEnabled_ || top_ == nullptr) return false;
  const int64_t page = kPageSize;
  const int64_t topSize = SizeOf(top_);
  const int64_t extra = ((topSize - static_cast<int64_t>(pad) - kMinChunk + page - 1) / page - 1) * page;
  if (extra < page) return false;
  const uintptr_t topStart = reinterpret_cast<uintptr_t>(top_);
  if (Grow(0) != topStart + static_cast<uintptr_t>(topSize)) return false;
  if (Grow(static_cast<intptr_t>(-extra)) != kGrowFailed) {
    SetHead(top_, static_cast<uint32_t>(topSize - extra) | kPrevInUse);
    committed_ -= static_cast<uint32_t>(extra);
    return true;
  }
  const uintptr_t brk = Grow(0);
  if (brk >= topStart + kMinChunk) {
    SetHead(top_, static_cast<uint32_t>(brk - topStart) | kPrevInUse);
    committed_ = static_cast<uint32_t>(brk - heapStart_);
  }
  return false;
}

// ---- resizing ----

void* Heap::Realloc(void* block, size_t bytes) {
  if (block == nullptr) return Malloc(bytes);
  const uint32_t chunkSize = RequestChunkSize(bytes);
  if (chunkSize == 0) return nullptr;
  Chunk* chunk = ChunkOf(block);
  UnpoisonMemory(block, SizeOf(chunk) - kChunkOverhead);
  Chunk* result = ReallocChunk(chunk, chunkSize);
  if (result == nullptr) return nullptr;
  PoisonMemory(BlockOf(result), SizeOf(result) - kChunkOverhead);
  UnpoisonMemory(BlockOf(result), bytes);
  return BlockOf(result);
}

// Gives the part of a chunk beyond `chunkSize` back when it makes a chunk of its own.
void Heap::FreeTail(Chunk* chunk, uint32_t chunkSize, uint32_t newSize) {
  if (newSize - chunkSize >= kMinChunk) {
    Chunk* rest = Above(chunk, chunkSize);
    const uint32_t restSize = newSize - chunkSize;
    SetHeadSize(chunk, chunkSize);
    SetHead(rest, restSize | kPrevInUse);
    SetInUseMarkAt(rest, restSize);
    FreeChunk(rest);
  } else {
    SetHeadSize(chunk, newSize);
    SetInUseMarkAt(chunk, newSize);
  }
}

Heap::Chunk* Heap::ReallocChunk(Chunk* chunk, uint32_t nb) {
  const uint32_t oldSize = SizeOf(chunk);
  uint64_t newSize = oldSize;
  if (oldSize >= nb) {
    FreeTail(chunk, nb, oldSize);
    return chunk;
  }
  const uint32_t moveBytes = oldSize - kChunkOverhead;

  // Forward into the next chunk when it is the top chunk or free.
  Chunk* next = Above(chunk, oldSize);
  uint64_t nextSize = 0;
  if (next == top_ || !InUseMarkAt(next, SizeOf(next))) {
    nextSize = SizeOf(next);
    if (next == top_) {
      if (nextSize + newSize >= uint64_t(nb) + kMinChunk) {
        newSize += nextSize;
        top_ = Above(chunk, nb);
        SetHead(top_, static_cast<uint32_t>(newSize - nb) | kPrevInUse);
        SetHeadSize(chunk, nb);
        return chunk;
      }
    } else if (nextSize + newSize >= nb) {
      RemoveFree(next);
      FreeTail(chunk, nb, static_cast<uint32_t>(newSize + nextSize));
      return chunk;
    }
  } else {
    next = nullptr;
  }

  // Backward into a free previous chunk, with the next one too when that saves a merge later.
  if (!PrevInUse(chunk)) {
    Chunk* prev = Below(chunk, chunk->prevSize);
    const uint64_t prevSize = SizeOf(prev);
    if (next == top_ && next != nullptr) {
      if (nextSize + prevSize + newSize >= uint64_t(nb) + kMinChunk) {
        RemoveFree(prev);
        newSize += prevSize + nextSize;
        MoveBytes(BlockOf(prev), BlockOf(chunk), moveBytes);
        top_ = Above(prev, nb);
        SetHead(top_, static_cast<uint32_t>(newSize - nb) | kPrevInUse);
        SetHeadSize(prev, nb);
        return prev;
      }
    } else if (next != nullptr && nextSize + prevSize + newSize >= nb) {
      RemoveFree(next);
      RemoveFree(prev);
      MoveBytes(BlockOf(prev), BlockOf(chunk), moveBytes);
      FreeTail(prev, nb, static_cast<uint32_t>(newSize + prevSize + nextSize));
      return prev;
    }
    if (prevSize + newSize >= nb) {
      RemoveFree(prev);
      MoveBytes(BlockOf(prev), BlockOf(chunk), moveBytes);
      FreeTail(prev, nb, static_cast<uint32_t>(newSize + prevSize));
      return prev;
    }
  }

  Chunk* fresh = MallocChunk(nb);
  if (fresh == nullptr) return nullptr;
  if (fresh == Above(chunk, oldSize)) {
    // The top chunk grew in place right behind this chunk: take it over without copying.
    FreeTail(chunk, nb, oldSize + SizeOf(fresh));
    return chunk;
  }
  MoveBytes(BlockOf(fresh), BlockOf(chunk), moveBytes);
  FreeChunkOrKeep(chunk);
  return fresh;
}

void* Heap::Memalign(size_t alignment, size_t bytes) {
  if (bytes >= kLargestRequest) return nullptr;
  if (alignment <= alignment_) return Malloc(bytes);
  if ((alignment & (alignment - 1)) != 0 || alignment > kLargestRequest / 2) return nullptr;
  if (alignment < kMinChunk) alignment = kMinChunk;
  const uint32_t nb = RequestChunkSize(bytes);
  const uint32_t paddedSize = RequestChunkSize(uint64_t(nb) + alignment + kMinChunk);
  if (nb == 0 || paddedSize == 0) return nullptr;
  Chunk* chunk = MallocChunk(paddedSize);
  if (chunk == nullptr) return nullptr;

  const uintptr_t block = reinterpret_cast<uintptr_t>(BlockOf(chunk));
  if (((block + alignmentOffset_) & (alignment - 1)) != 0) {
    // Give the leading piece back as a chunk of its own (at least 16 bytes).
    const uintptr_t aligned = ((block + alignmentOffset_ + alignment - 1) & ~(alignment - 1)) - alignmentOffset_;
    Chunk* start = ChunkOf(reinterpret_cast<void*>(aligned));
    if (reinterpret_cast<uintptr_t>(start) - reinterpret_cast<uintptr_t>(chunk) < kMinChunk) {
      start = Above(start, alignment);
    }
    const uint32_t leadSize = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(start) - reinterpret_cast<uintptr_t>(chunk));
    const uint32_t restSize = SizeOf(chunk) - leadSize;
    SetHead(start, restSize | kPrevInUse);
    SetInUseMarkAt(start, restSize);
    SetHeadSize(chunk, leadSize);
    FreeChunk(chunk);
    chunk = start;
  }
  const uint32_t size = SizeOf(chunk);
  if (size - nb >= kMinChunk) {
    Chunk* rest = Above(chunk, nb);
    SetHead(rest, (size - nb) | kPrevInUse);
    SetHeadSize(chunk, nb);
    FreeChunk(rest);
  }
  UnpoisonMemory(BlockOf(chunk), bytes);
  return BlockOf(chunk);
}

// ---- walks ----

// The chunk after `chunk`; a fence-post is stepped over together with the header after it.
const Heap::Chunk* Heap::StepOver(const Chunk* chunk) const {
  const Chunk* next = Above(chunk, SizeOf(chunk));
  if (next != top_ && SizeOf(next) == kFencePostSize) {
    const Chunk* gap = Above(next, kFencePostSize);
    next = Above(gap, SizeOf(gap));
  }
  return next;
}

void* Heap::NextInUseBlock(const void* block) const {
  const Chunk* chunk = ChunkOf(block);
  for (;;) {
    chunk = StepOver(chunk);
    if (chunk == top_) return nullptr;
    if ((chunk->size & kQuick) == 0 && InUseMarkAt(chunk, SizeOf(chunk))) return BlockOf(chunk);
  }
}

bool Heap::IsBlockStart(const void* pointer) const {
  const uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
  if (((address + alignmentOffset_) & (alignment_ - 1)) != 0) return false;
  if (heapStart_ == kGrowFailed || top_ == nullptr || firstBlock_ == nullptr) return false;
  if (address < heapStart_ + kBlockOffset || address >= reinterpret_cast<uintptr_t>(top_)) return false;
  const Chunk* chunk = ChunkOf(pointer);
  const Chunk* next = Above(chunk, SizeOf(chunk));
  if ((chunk->size & kQuick) != 0 || next <= chunk || next > top_ || !PrevInUse(next)) return false;
  const Chunk* walk = ChunkOf(firstBlock_);
  while (walk < chunk) walk = StepOver(walk);
  return walk == chunk;
}

}  // namespace zyn
