/*
 * Hands out blocks by moving a pointer through chunks that are linked newest first. Alloc looks at
 * the newest chunk alone and takes another from the game heap when the request does not fit; the
 * destructor walks the list to give them back. The size and address queries work from the chunk
 * records, because blocks carry no header of their own.
 */
#include "engine/core/memory/StackAllocator.h"

#include "engine/core/memory/GameHeapAllocator.h"
#include "engine/core/memory/MemorySystem.h"

namespace zyn {
namespace {
// The mask needs a power-of-two alignment: 100 at 16 becomes 115 with the low four bits cleared,
// which is 112.
uint32_t RoundUpToStackAlignment(uint32_t value, uint32_t alignment) { return (value + alignment - 1) & ~(alignment - 1); }
}  // namespace

uint32_t ChunkHeaderBytes(uint32_t headerSize, uint32_t alignment) {
  const uint32_t heapAlignment = GameHeap().GetAlignment();
  // The extra bytes leave room to round the start down. A 32-byte record with heap alignment 16
  // and alignment 64 gives 32 + 48 = 80; a block at 16 modulo 64 then has its area 48 bytes in,
  // clear of the record.
  if (heapAlignment < alignment) return RoundUpToStackAlignment(headerSize, heapAlignment) + (alignment - heapAlignment);
  return RoundUpToStackAlignment(headerSize, alignment);
}

// Takes no memory yet; the first Alloc does. alignment_ must stay declared before chunkHeader_,
// which is computed from it.
StackAllocator::StackAllocator(uint32_t /*initialSize*/, uint32_t chunkSize, uint32_t alignment)
    : Allocator("Stack"),
      alignment_(alignment != 0 ? alignment : GameHeap().GetAlignment()),
      chunkSize_(chunkSize),
      chunkHeader_(ChunkHeaderBytes(sizeof(Chunk), alignment_)) {}

StackAllocator::~StackAllocator() {
  GameHeapAllocator& heap = GameHeap();
  while (chunks_ != nullptr) {
    // The link lives inside the chunk, so it is read before the chunk is freed.
    Chunk* older = chunks_->next;
    heap.Free(chunks_);
    chunks_ = older;
  }
}

int StackAllocator::GetKind() const { return kAllocatorStack; }

uint32_t StackAllocator::GetAlignment() const { return alignment_; }

uint32_t StackAllocator::GetAvailableSize() const {
  const uint32_t available = GameHeap().GetAvailableSize();
  return available > chunkHeader_ ? available - chunkHeader_ : 0;
}

uint32_t StackAllocator::GetFootprint() const {
  GameHeapAllocator& heap = GameHeap();
  AllocStats heapStats;
  heap.GetStats(&heapStats);
  uint32_t footprint = 0;
  for (const Chunk* chunk = chunks_; chunk != nullptr; chunk = chunk->next) {
    footprint += heap.GetBlockSize(chunk) + heapStats.overheadPerBlock + heapStats.debugPerBlock;
  }
  return footprint;
}

void StackAllocator::GetStats(AllocStats* stats) const {
  GameHeapAllocator& heap = GameHeap();
  AllocStats heapStats;
  heap.GetStats(&heapStats);
  *stats = {0, 0, 0, 0};
  for (const Chunk* chunk = chunks_; chunk != nullptr; chunk = chunk->next) {
    const uint32_t handedOut = static_cast<uint32_t>(chunk->current - chunk->start);
    // Handed-out plus remaining bytes equal the chunk's usable size, so this leaves the chunk
    // header, any spare bytes of the block and the heap's own overhead. Rounding inside handed-out
    // blocks is not counted.
    stats->overheadHeld += heap.GetBlockSize(chunk) + heapStats.overheadPerBlock - handedOut - chunk->remaining;
    stats->debugHeld += heapStats.debugPerBlock;
  }
}

bool StackAllocator::ContainsAddress(const void* address) const {
  const auto* byte = static_cast<const unsigned char*>(address);
  for (const Chunk* chunk = chunks_; chunk != nullptr; chunk = chunk->next) {
    if (byte >= chunk->start && byte < chunk->current) return true;
  }
  return false;
}

bool StackAllocator::IsBlockStart(const void* /*block*/) const { return false; }

uint32_t StackAllocator::GetBlockSize(const void* /*block*/) const { return 0; }

uint32_t StackAllocator::GetBlockSizeWithHeader(const void* /*block*/) const { return 0; }

uint32_t StackAllocator::RoundRequest(uint32_t size) const { return size; }

void* StackAllocator::Alloc(size_t size, MemCategory /*category*/) {
  // This limit keeps both the cast and the rounding below within 32 bits.
  if (size >= 0x80000000) return nullptr;
  const uint32_t bytes = RoundUpToStackAlignment(size == 0 ? 1 : static_cast<uint32_t>(size), alignment_);
  if (chunks_ == nullptr || chunks_->remaining < bytes) {
    if (chunkSize_ == 0) return nullptr;
    // An oversized request gets a chunk with nothing left over, so the request after it starts
    // another chunk.
    const uint32_t usable = bytes > chunkSize_ ? bytes : chunkSize_;
    auto* memory = static_cast<unsigned char*>(GameHeap().TryAlloc(size_t(usable) + chunkHeader_, kMemMisc));
    if (memory == nullptr) return nullptr;
    auto* chunk = reinterpret_cast<Chunk*>(memory);
    // Rounding down is what ChunkHeaderBytes allows for: the start stays past the record, and
    // start plus usable stays inside the block.
    const uintptr_t start = (reinterpret_cast<uintptr_t>(memory) + chunkHeader_) & ~uintptr_t(alignment_ - 1);
    chunk->start = reinterpret_cast<unsigned char*>(start);
    chunk->current = chunk->start;
    chunk->remaining = usable;
    chunk->next = chunks_;
    chunks_ = chunk;
  }
  void* block = chunks_->current;
  chunks_->current += bytes;
  chunks_->remaining -= bytes;
  return block;
}

void StackAllocator::Free(void* /*block*/) {}

// Free never moves the position back, so this stays false once a block has been handed out.
bool StackAllocator::IsEmpty() const { return chunks_ == nullptr || chunks_->current == chunks_->start; }

uintptr_t StackAllocator::NextBlock(uintptr_t /*iterator*/) const { return 0; }

void* StackAllocator::BlockFromIterator(uintptr_t iterator) const {
  if (iterator == 0) return nullptr;
  return reinterpret_cast<void*>(iterator + GetGlobals()->headerBytes + Heap::kChunkOverhead);
}

}  // namespace zyn
