#pragma once
// Helpers of the writers whose records are given as the loaded structs themselves (weapon
// data, item definitions, inventory data): the plain fields copied, then each list appended
// and its pointer word noted. A list's pointer word is written null when the list is empty.

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "tools/packer/archives/ByteLayout.h"

namespace packer {

/// Copies a loaded struct's bytes to `at`; the caller then rewrites its pointer words.
template <typename T>
void PutFields(ByteLayout& out, uint32_t at, const T& fields) {
  static_assert(std::is_trivially_copyable_v<T>);
  memcpy(out.bytes.data() + at, &fields, sizeof fields);
}

/// Writes a list's count word.
inline void PutCount(ByteLayout& out, uint32_t offset, size_t count) {
  out.Put<uint32_t>(offset, static_cast<uint32_t>(count));
}

/// Appends `count` zeroed rows of `rowSize` bytes and points the word at `pointer` at them (a
/// null word when there are none); returns the rows' offset.
inline uint32_t AppendRows(ByteLayout& out, uint32_t pointer, size_t count, size_t rowSize) {
  if (count == 0) {
    out.Put<uint32_t>(pointer, 0);
    return 0;
  }
  const uint32_t rows = out.Append(count * rowSize);
  out.Point(pointer, rows);
  return rows;
}

/// Appends the values and points the word at `pointer` at them (null when empty).
template <typename T>
void PutList(ByteLayout& out, uint32_t pointer, const std::vector<T>& values) {
  if (values.empty()) {
    out.Put<uint32_t>(pointer, 0);
    return;
  }
  out.Point(pointer, out.AppendArray(values));
}

}  // namespace packer
