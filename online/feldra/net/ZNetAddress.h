#pragma once
// A resolved network address: four IPv4 bytes in network order, its kind (0 = IPv4) and
// a marker byte set to 255 once the record is filled.

#include <array>
#include <cstdint>

namespace Feldra {

struct ZNetAddress {
  static constexpr uint32_t kIpv4 = 0;
  static constexpr uint8_t kFilled = 255;

  using Bytes = std::array<uint8_t, 4>;
  Bytes bytes{};
  uint32_t kind = kIpv4;
  uint8_t marker = 0;

  /// Equal address bytes and kind; the marker does not count.
  bool operator==(const ZNetAddress& other) const { return bytes == other.bytes && kind == other.kind; }
};

}  // namespace Feldra
