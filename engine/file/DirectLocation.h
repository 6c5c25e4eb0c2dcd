#pragma once
// The direct location record: where an archive file's bytes lie, built by the archive section
// loading in place of a path. Read with FileSystem::RequestReadDirect, never as a path.

#include <cstddef>
#include <cstdint>

namespace zyn {

struct DirectLocation {
  /// The bytes ">rq:", first byte ">".
  static constexpr uint32_t kMagic = 0x3A71723E;

  uint32_t magic = kMagic;
  uint32_t byteCount = 0;
  /// Archive location word: part index in bits 0-3, archive id in bits 4-10, offset above.
  uint32_t location = 0;
};
static_assert(sizeof(DirectLocation) == 12);
static_assert(offsetof(DirectLocation, byteCount) == 4 && offsetof(DirectLocation, location) == 8);

/// Fields of an archive location word.
inline uint32_t LocationPart(uint32_t location) { return location & 15u; }
inline uint32_t LocationArchiveId(uint32_t location) { return (location >> 4) & 0x7Fu; }
inline uint32_t LocationOffset(uint32_t location) { return location & 0xFFFFF800u; }

}  // namespace zyn
