#pragma once
// Binary search of a sorted run of 32-bit words.

#include <cstdint>

namespace zyn {

/// The first element of the sorted range [first, last) that is not less than key
/// (last when there is none).
inline const uint32_t* LowerBound(const uint32_t* first, const uint32_t* last, uint32_t key) {
  auto count = last - first;
  while (count > 0) {
    const auto half = count / 2;
    if (first[half] < key) {
      first += half + 1;
      count -= half + 1;
    } else {
      count = half;
    }
  }
  return first;
}

}  // namespace zyn
