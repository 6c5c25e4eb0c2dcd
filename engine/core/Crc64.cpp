#include "engine/core/Crc64.h"

#include <array>

namespace zyn {

namespace {
constexpr uint64_t kPolynomial = 0x42F0E1EBA9EA3693ull;
constexpr uint64_t kTopBit = 1ull << 63;

// Entry i is i in the top byte shifted through eight steps of the polynomial, most
// significant bit first.
constexpr std::array<uint64_t, 256> BuildTable() {
  std::array<uint64_t, 256> table{};
  for (uint64_t i = 0; i < 256; ++i) {
    uint64_t crc = i << 56;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & kTopBit) != 0 ? (crc << 1) ^ kPolynomial : crc << 1;
    table[i] = crc;
  }
  return table;
}
constexpr std::array<uint64_t, 256> kTable = BuildTable();
}  // namespace

uint64_t Crc64(const void* bytes, size_t length) {
  const auto* data = static_cast<const uint8_t*>(bytes);
  uint64_t crc = 0;
  // The table is the MSB-first one although the update shifts right: the hash is keyed by
  // exactly this form, so it is kept.
  for (size_t i = 0; i < length; ++i) crc = kTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

}  // namespace zyn
