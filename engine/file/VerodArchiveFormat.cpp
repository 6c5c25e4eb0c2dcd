/*
 * Validates an archive's header and entry table, then searches that table. The order matters: the
 * header check bounds the part and entry counts that CheckVerodEntries loops over and indexes
 * with, and the entry check establishes the hash order that the binary search in FindVerodEntry
 * depends on.
 */
#include "engine/file/VerodArchiveFormat.h"

#include <cstring>

#include "engine/file/DirectLocation.h"

namespace zyn {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "archive words are read in place");

VerodCheck CheckVerodHeader(const VerodHeader& header, uint64_t part0Size) {
  if (part0Size < sizeof(VerodHeader) || header.magic != VerodHeader::kMagic ||
      header.version != VerodHeader::kVersion)
    return VerodCheck::HeaderMismatch;
  if (header.partCount < 1 || header.partCount > VerodHeader::kMaxParts) return VerodCheck::BadPartCount;
  if (header.archiveId > VerodHeader::kMaxArchiveId) return VerodCheck::BadArchiveId;
  if (memchr(header.name, '\0', sizeof(header.name)) == nullptr) return VerodCheck::UnterminatedName;
  // Widened to 64 bits because 0x10000000 entries of 16 bytes make 2^32, which would wrap to 0 in
  // 32 bits and pass.
  if (sizeof(VerodHeader) + static_cast<uint64_t>(header.entryCount) * sizeof(VerodEntry) > part0Size)
    return VerodCheck::TableOutsideFile;
  return VerodCheck::Ok;
}

bool IsVerodRangeInside(uint32_t location, uint32_t size, uint32_t partCount, const uint64_t* partSizes) {
  const uint32_t part = LocationPart(location);
  // The part is tested before it indexes partSizes. A range may end exactly at the end: offset
  // 4096 with 100 bytes fits a part of 4196 bytes, 101 bytes do not.
  return part < partCount && static_cast<uint64_t>(LocationOffset(location)) + size <= partSizes[part];
}

VerodCheck CheckVerodEntries(const VerodHeader& header, const VerodEntry* entries, const uint64_t* partSizes,
                             uint32_t* badEntry) {
  for (uint32_t i = 0; i < header.entryCount; ++i) {
    *badEntry = i;
    const VerodEntry& entry = entries[i];
    // Equal neighbours are allowed, since language variants of one path share a hash.
    if (i > 0 && entries[i - 1].hash > entry.hash) return VerodCheck::UnsortedTable;
    if (LocationPart(entry.location) >= header.partCount) return VerodCheck::BadPartIndex;
    if (!IsVerodRangeInside(entry.location, entry.size, header.partCount, partSizes))
      return VerodCheck::EntryOutsidePart;
  }
  return VerodCheck::Ok;
}

const VerodEntry* FindVerodEntry(const VerodEntry* entries, uint32_t count, uint32_t hash, uint32_t mask) {
  uint32_t lo = 0, hi = count;
  while (lo < hi) {
    const uint32_t mid = lo + (hi - lo) / 2;
    if (entries[mid].hash == hash) {
      // Every requested bit must be present: entry mask 5 serves mask 1 or 4, but not 3.
      auto matches = [&](uint32_t i) { return (entries[i].languageMask & mask) == mask; };
      if (matches(mid)) return &entries[mid];
      // The search may land anywhere in a run of equal hashes, so both directions are scanned. If
      // several variants match, the one returned need not be the first in the table.
      for (uint32_t i = mid; i > 0 && entries[i - 1].hash == hash; --i)
        if (matches(i - 1)) return &entries[i - 1];
      for (uint32_t i = mid + 1; i < count && entries[i].hash == hash; ++i)
        if (matches(i)) return &entries[i];
      return nullptr;
    }
    if (hash < entries[mid].hash) hi = mid;
    else lo = mid + 1;
  }
  return nullptr;
}

}  // namespace zyn
