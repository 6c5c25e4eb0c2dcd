#pragma once
// The allocator the game hands the online-services library: its blocks come from the
// game heap under the "Misc" category (the library's tags name nothing the heap reports).

#include "online/feldra/core/IAllocator.h"

namespace zyn {

class OLAllocator : public Feldra::IAllocator {
 public:
  void* Allocate(uint32_t size, const char* tag) override;
  void* Reallocate(void* block, uint32_t size, const char* tag) override;
  void Free(void* block) override;
};

}  // namespace zyn
