#include "engine/core/Crc32.h"

namespace zyn {

uint32_t Crc32(const void* bytes, size_t length) {
  using crc32_detail::kSlices;
  const auto* cursor = static_cast<const uint8_t*>(bytes);
  uint32_t crc = 0xFFFFFFFFu;
  // Eight bytes per step: the register takes the first four, the table slices the rest.
  for (; length >= 8; cursor += 8, length -= 8) {
    crc ^= static_cast<uint32_t>(cursor[0]) << 24 | static_cast<uint32_t>(cursor[1]) << 16 |
           static_cast<uint32_t>(cursor[2]) << 8 | cursor[3];
    crc = kSlices[7][crc >> 24] ^ kSlices[6][(crc >> 16) & 0xFF] ^ kSlices[5][(crc >> 8) & 0xFF] ^
          kSlices[4][crc & 0xFF] ^ kSlices[3][cursor[4]] ^ kSlices[2][cursor[5]] ^ kSlices[1][cursor[6]] ^
          kSlices[0][cursor[7]];
  }
  for (; length > 0; ++cursor, --length) crc = (crc << 8) ^ kSlices[0][(crc >> 24) ^ *cursor];
  return ~crc;
}

}  // namespace zyn
