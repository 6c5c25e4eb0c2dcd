#pragma once
// A block of 16-byte entries keyed by the CRC-32 of a name (Crc32.h): the override tables
// the script objects' member initialisation looks its members up in.
//
//   if (const zyn::HashedNameEntry* entry = table->Find("health")) value = *entry->value;
//
// Layout: uint32 count, then count entries {name hash, word, 32-bit value pointer, word}.

#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

struct HashedNameEntry {
  uint32_t nameHash;        ///< CRC-32 of the name's bytes
  uint32_t unused0;
  Ptr32<uint32_t> value;    ///< the entry's value
  uint32_t unused1;
};
static_assert(sizeof(HashedNameEntry) == 16);

struct HashedNameTable {
  uint32_t count;

  /// Entry i (i < count), right behind the count.
  const HashedNameEntry& At(uint32_t i) const { return reinterpret_cast<const HashedNameEntry*>(this + 1)[i]; }
  /// The first entry whose hash is the CRC-32 of `name` (zero-terminated), or null.
  const HashedNameEntry* Find(const char* name) const;
};
static_assert(sizeof(HashedNameTable) == 4);

}  // namespace zyn
