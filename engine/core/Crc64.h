#pragma once
// The 64-bit CRC that render declarations are keyed by: the MSB-first table of the ECMA-182
// polynomial 0x42F0E1EBA9EA3693, used with the right-shifting update, start 0, result
// inverted. Equal declarations compare by its two words.
//
//   uint64_t hash = zyn::Crc64("abc", 3);   // 0x93F9A8965E495C70

#include <cstddef>
#include <cstdint>

namespace zyn {

/// The CRC of a byte range; ~0 for no bytes.
uint64_t Crc64(const void* bytes, size_t length);

}  // namespace zyn
