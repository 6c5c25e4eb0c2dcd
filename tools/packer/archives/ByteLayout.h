#pragma once
// Lays out a loaded record: appends aligned blocks, stores little-endian words and notes the
// words that point at other bytes of the same record (to become relocations).
//
//   packer::ByteLayout out;
//   uint32_t table = out.Append(8);
//   out.Put32(table, 2);
//   out.Point(table + 4, out.AppendArray(names));   // the word at table + 4 points at the names

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace packer {

/// The word at `offset` points `target` bytes into the same record.
struct RecordPointer {
  uint32_t offset;
  uint32_t target;
};

class ByteLayout {
 public:
  /// Appends `size` zero bytes on a 4-byte boundary (16 with wide); returns their offset.
  uint32_t Append(size_t size, bool wide = false) {
    while (bytes.size() % (wide ? 16 : 4) != 0) bytes.push_back(0);
    const auto at = static_cast<uint32_t>(bytes.size());
    // Growing by doubling ahead of the resize also keeps GCC 12's -O3 array-bounds check
    // from a false alarm on the resize's move of the old bytes.
    if (bytes.capacity() < bytes.size() + size) bytes.reserve(std::max(2 * bytes.capacity(), bytes.size() + size));
    bytes.resize(bytes.size() + size, 0);
    return at;
  }
  /// Appends the values; returns their offset.
  template <typename T>
  uint32_t AppendArray(const std::vector<T>& values) {
    const uint32_t at = Append(values.size() * sizeof(T));
    if (!values.empty()) memcpy(bytes.data() + at, values.data(), values.size() * sizeof(T));
    return at;
  }
  /// Appends a zero-terminated text; returns its offset.
  uint32_t AppendText(const std::string& text) {
    const uint32_t at = Append(text.size() + 1);
    memcpy(bytes.data() + at, text.c_str(), text.size() + 1);
    return at;
  }
  /// Appends another layout on a 16-byte boundary, its pointers moved with it; returns its offset.
  uint32_t AppendLayout(const ByteLayout& other) {
    const uint32_t at = Append(other.bytes.size(), true);
    if (!other.bytes.empty()) memcpy(bytes.data() + at, other.bytes.data(), other.bytes.size());
    for (const RecordPointer& pointer : other.pointers) pointers.push_back({at + pointer.offset, at + pointer.target});
    return at;
  }
  template <typename T>
  void Put(uint32_t offset, T value) {
    memcpy(bytes.data() + offset, &value, sizeof value);
  }
  /// Writes the noted pointer words of the record copied to `placed` as addresses inside it,
  /// as the section loader's relocations leave them.
  void FixUpPointers(uint8_t* placed) const {
    for (const RecordPointer& pointer : pointers) {
      const auto word = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(placed + pointer.target));
      memcpy(placed + pointer.offset, &word, sizeof word);
    }
  }
  /// The word at `offset` points at `target`.
  void Point(uint32_t offset, uint32_t target) {
    Put<uint32_t>(offset, 0);
    pointers.push_back({offset, target});
  }

  std::vector<uint8_t> bytes;
  std::vector<RecordPointer> pointers;
};

}  // namespace packer
