#pragma once
// The host allocator the online library's fuzz targets install: plain malloc, so the
// sanitizers see every block.

#include <cstdint>
#include <cstdlib>

#include "online/feldra/core/Allocation.h"

namespace feldra_fuzz {

class MallocAllocator : public Feldra::IAllocator {
 public:
  void* Allocate(uint32_t size, const char*) override { return std::malloc(size ? size : 1); }
  void* Reallocate(void* block, uint32_t size, const char*) override { return std::realloc(block, size ? size : 1); }
  void Free(void* block) override { std::free(block); }
};

/// Installs one allocator for the process's life (the first call) and keeps it installed.
inline void InstallMallocAllocator() {
  static MallocAllocator allocator;
  Feldra::SetAllocator(&allocator);
}

}  // namespace feldra_fuzz
