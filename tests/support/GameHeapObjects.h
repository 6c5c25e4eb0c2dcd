#pragma once
// Test records that loaded data would point at, placed on the game heap: its addresses fit
// the records' 32-bit words, where a sanitizer build's global new does not.
//
//   auto* glyph = zyn_test::NewOnGameHeap<zyn::DebugGlyph>(zyn::DebugGlyph{'a', 6.0f});
//   zyn_test::DeleteOnGameHeap(glyph);

#include <new>
#include <utility>

#include "engine/core/memory/MemorySystem.h"

namespace zyn_test {

template <class T, class... Args>
T* NewOnGameHeap(Args&&... args) {
  return new (zyn::GameHeap().Alloc(sizeof(T), zyn::kMemDebug)) T{std::forward<Args>(args)...};
}

template <class T>
void DeleteOnGameHeap(T* object) {
  object->~T();
  zyn::GameHeap().Free(object);
}

}  // namespace zyn_test
