#pragma once
// Library objects are made and destroyed through the library's allocation functions, so
// their memory comes from the host's allocator too.
//
//   auto* value = Feldra::New<Feldra::ZJsonValue>();    // null when the memory cannot be had
//   Feldra::Delete(value);

#include <new>
#include <type_traits>
#include <utility>

#include "online/feldra/core/Allocation.h"

namespace Feldra {

template <typename T, typename... Args>
T* New(Args&&... args) {
  void* memory = Alloc(static_cast<uint32_t>(sizeof(T)));
  return memory ? new (memory) T(std::forward<Args>(args)...) : nullptr;
}

/// Destroys an object made by New, also through a pointer to one of its bases.
template <typename T>
void Delete(T* object) {
  if (!object) return;
  void* block = object;
  if constexpr (std::is_polymorphic_v<T>) block = dynamic_cast<void*>(object);
  object->~T();
  FreeMemory(block);
}

}  // namespace Feldra
