#pragma once
// CRC-32 in the CRC-32/BZIP2 form: polynomial 0x04C11DB7, most significant bit first,
// initial value 0xFFFFFFFF, result inverted. Archive paths and vertex-attribute ids
// are keyed by it.
//
//   uint32_t id = zyn::Crc32("Position", 8);
//   static_assert(zyn::Crc32Of("123456789") == 0xFC891918);

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zyn {

namespace crc32_detail {
constexpr uint32_t kPolynomial = 0x04C11DB7;

// Entry i is the register after shifting the byte i through eight steps of the polynomial.
constexpr std::array<uint32_t, 256> BuildTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t crc = i << 24;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ kPolynomial : crc << 1;
    table[i] = crc;
  }
  return table;
}

// Built by the compiler, so no thread ever sees it half made.
inline constexpr std::array<uint32_t, 256> kTable = BuildTable();

// Slice k holds the register after byte i is followed by k zero bytes, so eight bytes
// are folded in with eight independent lookups.
constexpr std::array<std::array<uint32_t, 256>, 8> BuildSlices() {
  std::array<std::array<uint32_t, 256>, 8> slices{};
  slices[0] = kTable;
  for (size_t k = 1; k < 8; ++k) {
    for (size_t i = 0; i < 256; ++i) slices[k][i] = (slices[k - 1][i] << 8) ^ kTable[slices[k - 1][i] >> 24];
  }
  return slices;
}
inline constexpr std::array<std::array<uint32_t, 256>, 8> kSlices = BuildSlices();
}  // namespace crc32_detail

/// The CRC of text known at compile time (or any string view).
constexpr uint32_t Crc32Of(std::string_view text) {
  uint32_t crc = 0xFFFFFFFFu;
  for (char c : text) crc = (crc << 8) ^ crc32_detail::kTable[(crc >> 24) ^ static_cast<uint8_t>(c)];
  return ~crc;
}

/// The CRC of a byte range; 0 for no bytes.
uint32_t Crc32(const void* bytes, size_t length);

}  // namespace zyn
