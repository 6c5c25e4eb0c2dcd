#pragma once
// The published lookup2 hash of a byte run (golden-ratio start 0x9E3779B9, twelve bytes a
// round, the length folded into the last round). The back ends hash interned light sets with
// it, so both must agree on every bit.
//
//   uint32_t h = zyn::Lookup2Hash(records, 4 * count, 0);
//   uint32_t chain = h & 0xFF;

#include <cstddef>
#include <cstdint>

namespace zyn {

uint32_t Lookup2Hash(const void* data, size_t bytes, uint32_t initial);

}  // namespace zyn
