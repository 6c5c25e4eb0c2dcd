#pragma once
// Equality of 16-byte identifiers (device identifiers among them), byte for byte.
//
//   if (zyn::AreIdsEqual(found.identifier, wanted)) Use(found);

#include <cstdint>

namespace zyn {

/// Bytes in an identifier.
constexpr uint32_t kIdBytes = 16;

/// True when the 16 bytes at `a` equal the 16 bytes at `b`.
bool AreIdsEqual(const void* a, const void* b);

}  // namespace zyn
