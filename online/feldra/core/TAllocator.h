#pragma once
// The standard-library allocator over the library's allocation functions, so the
// containers' storage comes from the host's allocator like every other library byte.

#include <cstddef>
#include <new>

#include "online/feldra/core/Allocation.h"

namespace Feldra {

template <typename T>
class TAllocator {
 public:
  using value_type = T;

  TAllocator() = default;
  template <typename U>
  TAllocator(const TAllocator<U>&) {}  // NOLINT: rebinding converts implicitly

  T* allocate(size_t count) {
    if (count > kMaxBytes / sizeof(T)) throw std::bad_array_new_length();
    void* block = Alloc(static_cast<uint32_t>(count * sizeof(T)));
    if (!block) throw std::bad_alloc();
    return static_cast<T*>(block);
  }
  void deallocate(T* block, size_t) { FreeMemory(block); }

  template <typename U>
  bool operator==(const TAllocator<U>&) const { return true; }

 private:
  static constexpr size_t kMaxBytes = 0xFFFFFFFFu;
};

}  // namespace Feldra
