/*
 * Forwards the kit's memory requests to the game heap under a single category, in a plain and a
 * paged form. Destroying either form shuts down the kit's memory system, so it must outlive the
 * kit's use of it. AllocHeader and FreeHeader are a pair: the first stores a distance just before
 * its result and the second reads it to find the heap block, so other blocks must not go to
 * FreeHeader.
 */
#include "game/ui/flash/ScaleformAllocator.h"

#include <cstdint>
#include <cstring>

#include "engine/core/memory/MemorySystem.h"

namespace zyn {
namespace {

constexpr MemCategory kKitCategory = kMemMisc;
constexpr size_t kDefaultHeaderAlign = 4;
constexpr size_t kDistanceBytes = 2;

}  // namespace

flashkit::HeapDesc ScaleformHeapDesc() {
  flashkit::HeapDesc desc;
  desc.flags = 0;
  desc.minAlign = 16;
  desc.granularity = 0x4000;
  desc.reserve = 0x4000;
  desc.threshold = 0x40000;
  desc.limit = 0;
  desc.heapId = 1;
  desc.arena = 0;
  return desc;
}

ScaleformAllocator::~ScaleformAllocator() { flashkit::ShutdownMemorySystem(); }

void* ScaleformAllocator::Alloc(size_t size, size_t align) { return GameHeap().AllocAligned(align, size, kKitCategory); }

void ScaleformAllocator::Free(void* block, size_t, size_t) { GameHeap().Free(block); }

void* ScaleformAllocator::Realloc(void* block, size_t oldSize, size_t newSize, size_t align) {
  if (block == nullptr) return Alloc(newSize, align);
  if (newSize == 0) {
    GameHeap().Free(block);
    return nullptr;
  }
  if (newSize > oldSize) {
    // Growth moves by hand because the heap's Realloc call below takes no alignment. If the new
    // block cannot be had, the old one is untouched and still the caller's.
    void* moved = Alloc(newSize, align);
    if (moved == nullptr) return nullptr;
    std::memcpy(moved, block, oldSize);
    GameHeap().Free(block);
    return moved;
  }
  return GameHeap().Realloc(block, newSize);
}

ScaleformAllocatorPaged::~ScaleformAllocatorPaged() { flashkit::ShutdownMemorySystem(); }

void ScaleformAllocatorPaged::GetInfo(flashkit::PagedInfo* info) const {
  info->minAlign = 1;
  info->maxAlign = 1;
  info->granularity = 0x10000;
  info->hasRealloc = true;
}

void* ScaleformAllocatorPaged::Alloc(size_t size, size_t) { return GameHeap().TryAlloc(size, kKitCategory); }

bool ScaleformAllocatorPaged::Free(void* block, size_t, size_t) {
  GameHeap().Free(block);
  return true;
}

bool ScaleformAllocatorPaged::ReallocInPlace(void* block, size_t oldSize, size_t newSize, size_t) {
  // In place means the address stays: a shrink always can; a growth only when the block's own
  // chunk already holds the new size.
  if (block == nullptr) return false;
  if (newSize <= oldSize) return true;
  return GameHeap().GetBlockSize(block) >= newSize;
}

void* ScaleformAllocatorPaged::AllocHeader(size_t size, size_t align, size_t extra) {
  if (align == 0) align = kDefaultHeaderAlign;
  // The extra align - 1 bytes leave room for rounding up. With size 100, align 16 and extra 4 the
  // request is 121 bytes; a block at 0x1001 gives start 0x1007, aligned 0x1010, result 0x100C and
  // distance 11.
  uint8_t* block = static_cast<uint8_t*>(GameHeap().TryAlloc(size + extra + kDistanceBytes + align - 1, kKitCategory));
  if (block == nullptr) return nullptr;
  const uintptr_t start = reinterpret_cast<uintptr_t>(block) + extra + kDistanceBytes;
  const uintptr_t aligned = (start + align - 1) / align * align;
  uint8_t* result = reinterpret_cast<uint8_t*>(aligned - extra);
  // The distance runs from 2 to align + 1, so the alignment must stay below 65535 for it to fit.
  // It is copied bytewise because its address may be odd.
  const uint16_t distance = static_cast<uint16_t>(result - block);
  std::memcpy(result - kDistanceBytes, &distance, sizeof(distance));
  return result;
}

void ScaleformAllocatorPaged::FreeHeader(void* block) {
  if (block == nullptr) return;
  uint8_t* result = static_cast<uint8_t*>(block);
  uint16_t distance;
  std::memcpy(&distance, result - kDistanceBytes, sizeof(distance));
  GameHeap().Free(result - distance);
}

}  // namespace zyn
