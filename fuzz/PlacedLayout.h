#pragma once
// A packed layout placed as the section loader leaves it, and the mutations the fuzz targets
// write over it: each input pair is (offset, word), the offset taken modulo the section's size
// and a word with the top bit set becoming an address inside the section (its low 16 bits the
// offset), so the readers' checks meet both stray values and pointers.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "tools/packer/archives/ByteLayout.h"

namespace fuzz {

inline constexpr size_t kWordPairSize = 8;

/// Writes one (offset, word) pair over the section.
inline void WriteWordPair(uint8_t* section, size_t sectionSize, uint32_t offset, uint32_t value) {
  if (value & 0x80000000u) value = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(section + (value & 0xFFFF)));
  const size_t where = offset % sectionSize;
  std::memcpy(section + where, &value, std::min<size_t>(sizeof value, sectionSize - where));
}

/// Reads the input's pairs from `data` and writes each over the section.
inline void WriteWordPairs(uint8_t* section, size_t sectionSize, const uint8_t* data, size_t size) {
  for (size_t i = 0; i + kWordPairSize <= size; i += kWordPairSize) {
    uint32_t offset, value;
    std::memcpy(&offset, data + i, sizeof offset);
    std::memcpy(&value, data + i + sizeof offset, sizeof value);
    WriteWordPair(section, sectionSize, offset, value);
  }
}

/// The layout relocated in `section` (which holds its bytes), then the input's pairs over it.
inline void PlaceMutatedLayout(const packer::ByteLayout& layout, uint8_t* section, const uint8_t* data, size_t size) {
  layout.FixUpPointers(section);
  WriteWordPairs(section, layout.bytes.size(), data, size);
}

}  // namespace fuzz
