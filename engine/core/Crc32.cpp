#include "engine/core/Crc32.h"

namespace zyn {

uint32_t Crc32(const void* bytes, size_t length) {
  const auto* cursor = static_cast<const uint8_t*>(bytes);
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < length; ++i) crc = (crc << 8) ^ crc32_detail::kTable[(crc >> 24) ^ cursor[i]];
  return ~crc;
}

}  // namespace zyn
