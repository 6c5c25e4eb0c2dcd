#pragma once
// The allocator the host hands the online-services library: every byte the library uses
// comes from it. The host keeps it alive from the library's start-up to its shutdown.

#include <cstdint>

namespace Feldra {

class IAllocator {
 public:
  /// A block of `size` bytes, or null. `tag` names the block's purpose, or is null.
  virtual void* Allocate(uint32_t size, const char* tag) = 0;
  /// The block resized to `size` bytes (it may move), or null leaving the old block.
  virtual void* Reallocate(void* block, uint32_t size, const char* tag) = 0;
  /// Returns a block; null does nothing.
  virtual void Free(void* block) = 0;
  virtual ~IAllocator() = default;
};

}  // namespace Feldra
