/*
 * Hashes the name once, then scans linearly, so entries need no order and a zero count gives null.
 */
#include "engine/core/hash/HashedNameTable.h"

#include <cstring>

#include "engine/core/Crc32.h"

namespace zyn {

const HashedNameEntry* HashedNameTable::Find(const char* name) const {
  const uint32_t hash = Crc32(name, std::strlen(name));
  for (uint32_t i = 0; i < count; ++i) {
    if (At(i).nameHash == hash) return &At(i);
  }
  return nullptr;
}

}  // namespace zyn
