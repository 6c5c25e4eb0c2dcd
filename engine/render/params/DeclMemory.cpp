/*
 * Both functions choose the heap by whether g_declAllocator is set at that moment, so it must not
 * change between a block's allocation and its release.
 */
#include "engine/render/params/DeclMemory.h"

#include <cstring>
#include <new>

#include "engine/core/memory/Allocator.h"
#include "engine/render/params/VertexDecl.h"

namespace zyn {

Allocator* g_declAllocator = nullptr;

void* AllocDeclMemory(size_t bytes) {
  void* block = g_declAllocator != nullptr ? g_declAllocator->Alloc(bytes, kMemMisc) : ::operator new(bytes);
  memset(block, 0, bytes);
  return block;
}

void FreeDeclMemory(void* block) {
  if (block == nullptr) return;
  if (g_declAllocator != nullptr)
    g_declAllocator->Free(block);
  else
    ::operator delete(block);
}

}  // namespace zyn
