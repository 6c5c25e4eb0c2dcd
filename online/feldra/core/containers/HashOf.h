#pragma once
// The hash the containers take of one element or key: a hashable object's own hash
// code, otherwise the finished one-at-a-time hash of the value's bytes.

#include <cstdint>
#include <type_traits>

#include "online/feldra/core/containers/Hash.h"
#include "online/feldra/core/ZObject.h"

namespace Feldra {

template <typename T>
uint32_t HashOf(const T& value) {
  if constexpr (std::is_base_of_v<IHashable, T>) {
    return value.GetHashCode();
  } else {
    static_assert(std::is_trivially_copyable_v<T>, "hash a value by its bytes only when they are all of it");
    return HashFinish(HashBytes(HashSeed(), &value, sizeof value));
  }
}

}  // namespace Feldra
