#pragma once
// Memory that scripts address through 32-bit words (objects, containers, their storage,
// strings, holders) comes from the game heap on every build, sanitizer builds included,
// whose own global new hands out high addresses.
//
//   char* text = static_cast<char*>(zyn::ScriptAlloc(size));  ...  zyn::ScriptFree(text);

#include <cstddef>

#include "engine/core/memory/MemorySystem.h"

namespace zyn {

/// A game-heap block of `size` bytes (the heap reports running out).
inline void* ScriptAlloc(size_t size) { return GameHeap().Alloc(size, kMemMisc); }
/// Frees a block from ScriptAlloc; null is ignored.
inline void ScriptFree(void* block) {
  if (block != nullptr) GameHeap().Free(block);
}

}  // namespace zyn
