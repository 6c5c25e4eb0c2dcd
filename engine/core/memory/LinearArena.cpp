/*
 * Takes one block from the default heap and gives it back through the game heap, with begin
 * telling whether it is held; nothing here checks how far users move current.
 */
#include "engine/core/memory/LinearArena.h"

#include "engine/core/memory/GameHeapAllocator.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/core/memory/OSHeapAllocator.h"

namespace zyn {
namespace {
constexpr size_t kArenaAlignment = 16;
}

LinearArena::LinearArena(uint32_t size, uint32_t /*ignored*/, uintptr_t userWord, LogChannel* logChannel,
                         const char* name, uintptr_t /*ignoredToo*/)
    : begin(nullptr), current(nullptr), size(size != 0 ? size : kDefaultSize), userWord(userWord),
      logChannel(logChannel), name(name) {
  if (!g_memorySystemSetUp) InitMemorySystem();
  begin = static_cast<unsigned char*>(g_allocGlobals->defaultHeap->AllocAligned(kArenaAlignment, this->size, kMemMisc));
  current = begin;
}

LinearArena::~LinearArena() { Release(); }

// Clearing begin matters: the destructor calls this again after an explicit Release and then
// passes null to Free, not the old block.
void LinearArena::Release() {
  GameHeap().Free(begin);
  begin = nullptr;
  current = nullptr;
  size = 0;
}

}  // namespace zyn
