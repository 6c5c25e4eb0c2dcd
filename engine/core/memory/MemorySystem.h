#pragma once
// The memory system: the process-wide record of the allocators, set up by the first
// allocation of the process (usually global new from a static initialiser) with no
// memory of its own: its allocators are placed in a static arena.
//
//   zyn::GameHeapAllocator& heap = zyn::GameHeap();     // sets the system up on first use
//   void* block = heap.Alloc(64, zyn::kMemMisc);
//   heap.Free(block);
//
// After set-up the game heap allocator and the default heap allocator are the same
// OSHeapAllocator ("Default Heap Allocator") for the life of the process; the global
// stack allocator is the chain's head. Set-up runs on the main thread before any
// other thread exists.

#include "engine/core/memory/Allocator.h"
#include "engine/core/memory/GameHeapAllocator.h"

#include <cstddef>
#include <cstdint>

namespace zyn {

class OSHeapAllocator;
class StackAllocator;

/// Alignment of the default heap and of allocators given alignment 0.
inline constexpr uint32_t kDefaultHeapAlignment = 16;
/// Bytes of the static arena that holds the start-up allocators.
inline constexpr uint32_t kStaticArenaSize = 4096;
/// Tag flags: every block carries a 32-bit tag word in front of it ...
inline constexpr uint32_t kTagWordPresent = 2;
/// ... standing 8 bytes (instead of 4) before the block.
inline constexpr uint32_t kTagWordFar = 1;

/// Places a fixed-block allocator in the static arena (FixedAllocator.h).
using CreateFixedAllocatorFunction = Allocator* (*)(uint32_t blockSize, uint32_t initialCount,
                                                    uint32_t growCount, uint32_t maxAlignment);

/// The memory system's record.
struct AllocGlobals {
  CreateFixedAllocatorFunction createFixedAllocator;
  uint32_t size;                 // sizeof(AllocGlobals)
  uint32_t tagFlags;             // kTagWordPresent / kTagWordFar; 0
  uint32_t tagLimit;             // tags must stay below it (Validate)
  uint32_t headerBytes;          // from a heap block to the caller's pointer; 0
  uint32_t extraBytes;           // per-block debug bytes beyond the header; 0
  uint32_t categoryCount;        // kMemCategoryCount
  Allocator* chainHead;          // the newest allocator alive
  GameHeapAllocator* gameHeap;   // behind global new and delete
  OSHeapAllocator* defaultHeap;  // made at set-up
  StackAllocator* stackAllocator;
  const char* const* categoryNames;
  alignas(16) unsigned char staticArena[kStaticArenaSize];
  uint32_t staticArenaUsed;      // bump offset; placements are never returned
};

/// The record in force (null before set-up).
extern AllocGlobals* g_allocGlobals;
/// True once InitMemorySystem has started.
extern bool g_memorySystemSetUp;

/// Sets the memory system up once; a re-entrant call returns at once.
void InitMemorySystem();

/// The game heap allocator, setting the memory system up on first use.
inline GameHeapAllocator& GameHeap() {
  if (!g_memorySystemSetUp) InitMemorySystem();
  return *g_allocGlobals->gameHeap;
}

/// Frees a block taken explicitly from the default heap allocator.
void DefaultHeapFree(void* block);

/// Takes `bytes` of the static arena (16-byte aligned); fatal when the arena has no room.
void* PlaceInStaticArena(size_t bytes);

}  // namespace zyn
