/*
 * Builds the start-up allocators inside a static arena, so the first allocation of the process
 * needs no heap to exist yet. InitMemorySystem publishes the constant-initialised record, then
 * fills its empty slots through PlaceInStaticArena, the default heap before the game heap that
 * aliases it. Entry points test g_memorySystemSetUp and run the set-up on demand.
 */
#include "engine/core/memory/MemorySystem.h"

#include "engine/core/FatalError.h"
#include "engine/core/memory/FixedAllocator.h"
#include "engine/core/memory/OSHeapAllocator.h"
#include "engine/core/memory/StackAllocator.h"

#include <new>

namespace zyn {
namespace {
// The global stack allocator's figures.
constexpr uint32_t kStackInitialSize = 0x7FF0;
constexpr uint32_t kStackChunkSize = 0x3FF0;

// Constant-initialised: the first global new may come before any static initialiser.
constinit AllocGlobals g_programGlobals = {
    .createFixedAllocator = &CreateFixedAllocator,
    .size = sizeof(AllocGlobals),
    .tagFlags = 0,
    .tagLimit = 0,
    .headerBytes = 0,
    .extraBytes = 0,
    .categoryCount = kMemCategoryCount,
    .chainHead = nullptr,
    .gameHeap = nullptr,
    .defaultHeap = nullptr,
    .stackAllocator = nullptr,
    .categoryNames = nullptr,
    .staticArena = {},
    .staticArenaUsed = 0,
};
}  // namespace

constinit AllocGlobals* g_allocGlobals = nullptr;
constinit bool g_memorySystemSetUp = false;

void* PlaceInStaticArena(size_t bytes) {
  AllocGlobals& globals = *g_allocGlobals;
  // Rounds the used count up to 16: with 100 bytes used, a 40-byte request lands at offset 112 and
  // leaves 152 used.
  const size_t offset = (globals.staticArenaUsed + 15u) & ~size_t(15);
  // Testing bytes first keeps the subtraction from wrapping below zero.
  if (bytes > kStaticArenaSize || offset > kStaticArenaSize - bytes) {
    FatalError("Static allocator arena full: %zu bytes asked with %u of %u bytes used\n", bytes,
               globals.staticArenaUsed, kStaticArenaSize);
  }
  globals.staticArenaUsed = static_cast<uint32_t>(offset + bytes);
  return globals.staticArena + offset;
}

void InitMemorySystem() {
  if (g_memorySystemSetUp) return;
  // Set before any allocator is built, so an allocation made during set-up that comes back here
  // returns instead of recursing. Such a call can still find defaultHeap null.
  g_memorySystemSetUp = true;
  // Must precede the placements below, since PlaceInStaticArena reads the record through this
  // pointer.
  g_allocGlobals = &g_programGlobals;
  AllocGlobals& globals = *g_allocGlobals;
  globals.categoryNames = MemCategoryNames;
  if (globals.defaultHeap == nullptr) {
    globals.defaultHeap = new (PlaceInStaticArena(sizeof(OSHeapAllocator))) OSHeapAllocator(0, "Default Heap Allocator");
  }
  if (globals.gameHeap == nullptr) globals.gameHeap = globals.defaultHeap;
  if (globals.stackAllocator == nullptr) {
    globals.stackAllocator =
        new (PlaceInStaticArena(sizeof(StackAllocator))) StackAllocator(kStackInitialSize, kStackChunkSize, 0);
  }
}

void DefaultHeapFree(void* block) {
  if (!g_memorySystemSetUp) InitMemorySystem();
  g_allocGlobals->defaultHeap->Free(block);
}

namespace {
// Builds whose global new is the runtime's own set the system up here, still before
// any thread starts.
[[maybe_unused]] const bool g_setUpBeforeMain = (InitMemorySystem(), true);
}  // namespace

}  // namespace zyn
