/*
 * Lowers a copy of the path on the stack and hashes that, leaving the caller's string untouched;
 * characters beyond kMaxPathLength do not count.
 */
#include "engine/file/ArchivePath.h"

#include <cstring>

#include "engine/core/Crc32.h"
#include "engine/file/FileSystem.h"

namespace zyn {

uint32_t HashArchivePath(const char* path) {
  char lowered[kMaxPathLength + 1];
  const size_t length = strnlen(path, kMaxPathLength);
  for (size_t i = 0; i < length; ++i) {
    const char c = path[i];
    lowered[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
  }
  return Crc32(lowered, length);
}

}  // namespace zyn
