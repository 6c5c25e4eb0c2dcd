/*
 * Serves each request from the host's allocator or the own heap, and passes the result through
 * Checked, which ends the program on a failure. A heap block holds header words, alignment
 * padding, the caller's bytes and, with the debug fill, a guard word. HeapAlloc writes that layout
 * and HeapFree walks back through it, so the two must change together. With a host allocator the
 * statistics and counters stay untouched.
 */
#include "bfx/runtime/memory/MemoryManager.h"

#include <cstring>

#include "bfx/runtime/memory/HostAllocator.h"
#include "bfx/runtime/memory/OwnHeap.h"
#include "engine/core/FatalError.h"

namespace bfx {
namespace {

constexpr uint32_t kHeaderWord = 4;
constexpr size_t kAllocAlignment = 4;
constexpr size_t kHeapAlignment = 8;

void Raise(uint32_t& peak, uint32_t value) {
  if (value > peak) peak = value;
}

}  // namespace

MemoryManager::MemoryManager(HostAllocator* host) : host_(host) {}

MemoryManager::MemoryManager(OwnHeap* heap, uint8_t options) : heap_(heap), options_(options) {
  // Each option set adds one word, so the header is 0, 4, 8 or 12 bytes. The trailer comes with
  // the debug fill alone, so a block without a header has no trailer either.
  for (const uint8_t bit : {kCategoryStatistics, kDebugFill, kSequenceHeader}) {
    if ((options_ & bit) != 0) headerSize_ += kHeaderWord;
  }
  trailerSize_ = (options_ & kDebugFill) != 0 ? kHeaderWord : 0;
}

void* MemoryManager::Alloc(size_t size, uint8_t category) {
  void* result = host_ != nullptr ? host_->Alloc(size) : HeapAlloc(kAllocAlignment, size, category);
  return Checked(result, kAllocAlignment, size, category);
}

void* MemoryManager::AllocAligned(size_t alignment, size_t size, uint8_t category) {
  void* result = host_ != nullptr ? host_->AllocAligned(alignment, size) : HeapAlloc(alignment, size, category);
  if (result != nullptr && reinterpret_cast<uintptr_t>(result) % alignment != 0) {
    zyn::FatalError("Middleware host allocator returned %p for %zu bytes aligned to %zu in category \"%s\"\n",
                    result, size, alignment, GetMemoryCategoryName(category));
  }
  return Checked(result, alignment, size, category);
}

// The middleware cannot go on without the memory it asks for: no handler is installed, and
// its callers do not check, so the failure is reported here.
void* MemoryManager::Checked(void* result, size_t alignment, size_t size, uint8_t category) {
  // A null for a request of zero bytes is passed back as it is.
  if (result == nullptr && size != 0) {
    zyn::FatalError("Middleware memory exhausted: %zu bytes aligned to %zu in category \"%s\"\n", size, alignment,
                    GetMemoryCategoryName(category));
  }
  return result;
}

void* MemoryManager::HeapAlloc(size_t alignment, size_t size, uint8_t category) {
  uint8_t* block;
  uint8_t* user;
  if (headerSize_ != 0 || alignment <= kHeapAlignment) {
    // Heap blocks are aligned to 8 and header words take 4 bytes, so at most alignment - 4 bytes
    // of padding are needed. With all options, 100 bytes at alignment 16 ask for 12 + 4 + 12 + 100
    // = 128; a block at 0x1008 gives first 0x1014 and user 0x1020.
    const size_t slack = alignment < 5 ? 0 : alignment - kHeaderWord;
    block = static_cast<uint8_t*>(heap_->Malloc(headerSize_ + trailerSize_ + slack + size));
    if (block == nullptr) return nullptr;
    const uintptr_t first = reinterpret_cast<uintptr_t>(block) + headerSize_;
    user = reinterpret_cast<uint8_t*>((first + alignment - 1) & ~(uintptr_t{alignment} - 1));
  } else {
    block = static_cast<uint8_t*>(heap_->Memalign(alignment, size + trailerSize_));
    if (block == nullptr) return nullptr;
    user = block;
  }
  uint32_t* words = reinterpret_cast<uint32_t*>(block);
  if ((options_ & kDebugFill) != 0) *words++ = kMagic;
  if ((options_ & kSequenceHeader) != 0) *words++ = nextSequence_;
  if ((options_ & kCategoryStatistics) != 0) *words++ = category;

  const uint32_t usable = static_cast<uint32_t>(heap_->UsableSize(block));
  // Net is all that the header and trailer leave, padding and heap rounding included, so it can
  // exceed `size`.
  const uint32_t net = usable - headerSize_ - trailerSize_;
  if ((options_ & kCategoryStatistics) != 0) {
    MemoryCategoryStats& stats = stats_[category];
    ++stats.liveBlocks;
    ++stats.totalAllocations;
    stats.liveGrossBytes += usable;
    stats.liveNetBytes += net;
    Raise(stats.peakGrossBytes, stats.liveGrossBytes);
    Raise(stats.peakNetBytes, stats.liveNetBytes);
  }
  if ((options_ & kDebugFill) != 0) {
    std::memset(block + headerSize_, kFreshFill, net);
    std::memcpy(block + usable - kHeaderWord, &kGuardWord, kHeaderWord);
  }
  // Must follow the fresh fill, which covers the padding as well. It runs whatever the options,
  // because HeapFree needs these bytes to find the header.
  std::memset(block + headerSize_, kAlignmentFill, static_cast<size_t>(user - (block + headerSize_)));
  ++nextSequence_;
  return user;
}

void MemoryManager::Free(void* pointer) {
  if (pointer == nullptr) return;
  if (host_ != nullptr) {
    host_->Free(pointer);
    return;
  }
  HeapFree(pointer);
}

void MemoryManager::HeapFree(void* pointer) {
  uint8_t* block = static_cast<uint8_t*>(pointer);
  if (headerSize_ != 0) {
    // Steps back over the padding to the header's last byte: from user 0x1020 with a 12-byte
    // header, `last` goes from 0x101F to 0x1013 and the block is 0x1008.
    uint8_t* last = block - 1;
    while (*last == kAlignmentFill) --last;
    block = last - (headerSize_ - 1);
  }
  const uint32_t usable = static_cast<uint32_t>(heap_->UsableSize(block));
  if ((options_ & kCategoryStatistics) != 0) {
    const uint32_t* words = reinterpret_cast<const uint32_t*>(block);
    const uint32_t categoryWord = ((options_ & kDebugFill) != 0 ? 1 : 0) + ((options_ & kSequenceHeader) != 0 ? 1 : 0);
    MemoryCategoryStats& stats = stats_[static_cast<uint8_t>(words[categoryWord])];
    --stats.liveBlocks;
    stats.liveGrossBytes -= usable;
    stats.liveNetBytes -= usable - headerSize_ - trailerSize_;
  }
  // Wipes the header too, so the category word has to be read before this.
  if ((options_ & kDebugFill) != 0) std::memset(block, kFreedFill, usable);
  heap_->Free(block);
  ++freeCount_;
}

}  // namespace bfx
