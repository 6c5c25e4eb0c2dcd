#include "engine/resource/SectionDataAllocator.h"

#include "engine/core/memory/MemorySystem.h"
#include "engine/core/memory/OSHeapAllocator.h"

namespace zyn {

Allocator& SectionDataAllocator() {
  GameHeap();  // sets the memory system up
  return *g_allocGlobals->defaultHeap;
}

}  // namespace zyn
