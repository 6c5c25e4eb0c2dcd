#include "engine/resource/SectionDataAllocator.h"

#include "engine/core/memory/MemorySystem.h"
#include "engine/core/memory/OSHeapAllocator.h"

namespace zyn {

namespace {
Allocator* g_sectionDataAllocator = nullptr;
}

Allocator& SectionDataAllocator() {
  if (g_sectionDataAllocator == nullptr) {
    GameHeap();  // sets the memory system up
    g_sectionDataAllocator = g_allocGlobals->defaultHeap;
  }
  return *g_sectionDataAllocator;
}

void SetSectionDataAllocator(Allocator* allocator) { g_sectionDataAllocator = allocator; }

}  // namespace zyn
