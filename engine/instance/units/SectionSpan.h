#pragma once
// The bytes of a loaded section, for checking the pointers and counts of untrusted records
// read in place: a record is held when it lies wholly inside and is 4-byte aligned.
//
//   zyn::SectionSpan span{section, size};
//   if (!span.HoldsArray(list, count, sizeof(Record))) ...   // refuse the data

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zyn {

struct SectionSpan {
  const uint8_t* begin = nullptr;
  uint32_t size = 0;

  /// True when `bytes` bytes at `at` lie inside and `at` is 4-byte aligned.
  bool Holds(const void* at, uint64_t bytes) const {
    const auto address = reinterpret_cast<uintptr_t>(at);
    const auto start = reinterpret_cast<uintptr_t>(begin);
    if (at == nullptr || address < start || address % alignof(uint32_t) != 0) return false;
    const uint64_t offset = address - start;
    return offset <= size && bytes <= size - offset;
  }
  /// True for an empty array, or when `count` elements of `elementSize` bytes lie inside.
  bool HoldsArray(const void* at, uint64_t count, uint64_t elementSize) const {
    return count == 0 || Holds(at, count * elementSize);
  }
  /// True when a NUL-terminated text starts inside and ends before the section does.
  bool HoldsText(const char* text) const {
    const auto address = reinterpret_cast<uintptr_t>(text);
    const auto start = reinterpret_cast<uintptr_t>(begin);
    if (text == nullptr || address < start || address - start >= size) return false;
    return std::memchr(text, 0, size - (address - start)) != nullptr;
  }
};

}  // namespace zyn
