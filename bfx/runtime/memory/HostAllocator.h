#pragma once
// The allocator a host may hand the middleware in place of its own heap.
//
//   class MyAllocator : public bfx::HostAllocator { ... };
//   bfx::CreateSystem(nullptr, 0, params, &myAllocator);

#include <cstddef>

namespace bfx {

class HostAllocator {
 public:
  virtual ~HostAllocator() = default;
  /// At least `size` bytes, or null.
  virtual void* Alloc(size_t size) = 0;
  /// At least `size` bytes at a multiple of `alignment`, or null.
  virtual void* AllocAligned(size_t alignment, size_t size) = 0;
  /// Returns a block from Alloc or AllocAligned.
  virtual void Free(void* block) = 0;
};

}  // namespace bfx
