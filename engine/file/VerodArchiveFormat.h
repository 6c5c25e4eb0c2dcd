#pragma once
// The ".verod" archive format and the checks its header and entry table must pass before any
// of their numbers is used. An archive "TITLE.000" has parts TITLE.000.verod, TITLE.001.verod
// ...; part 0 starts with the header and the entry table, sorted by path hash.
//
//   VerodHeader header;  memcpy(&header, bytes, sizeof(header));
//   if (CheckVerodHeader(header, part0Size) != VerodCheck::Ok) ... fatal ...
//   if (CheckVerodEntries(header, entries, partSizes, &bad) != VerodCheck::Ok) ... fatal ...
//   const VerodEntry* entry = FindVerodEntry(entries, count, HashArchivePath(path), mask);

#include <cstddef>
#include <cstdint>

namespace zyn {

struct VerodHeader {
  static constexpr uint32_t kMagic = 0x53464154;  // "TAFS"
  static constexpr uint32_t kVersion = 3;
  static constexpr uint32_t kMaxParts = 16;
  static constexpr uint32_t kMaxArchiveId = 127;

  uint32_t magic;
  uint32_t version;
  uint32_t partCount;
  uint32_t entryCount;
  uint32_t archiveId;
  char name[32];
};
static_assert(sizeof(VerodHeader) == 52);
static_assert(offsetof(VerodHeader, entryCount) == 12 && offsetof(VerodHeader, name) == 20);

struct VerodEntry {
  uint32_t hash;
  uint32_t languageMask;  // serves every language whose bit is set
  uint32_t size;
  uint32_t location;      // part in bits 0-3, archive id in 4-10, 2048-aligned offset above
};
static_assert(sizeof(VerodEntry) == 16);
static_assert(offsetof(VerodEntry, location) == 12);

enum class VerodCheck {
  Ok,
  HeaderMismatch,     // magic or version
  BadPartCount,       // not 1 to 16
  BadArchiveId,       // above 127
  UnterminatedName,
  TableOutsideFile,   // header + entries longer than part 0
  UnsortedTable,
  BadPartIndex,       // an entry's part index not below the part count
  EntryOutsidePart,   // an entry's offset + size beyond its part file
};

/// Checks the header against the size of part 0.
VerodCheck CheckVerodHeader(const VerodHeader& header, uint64_t part0Size);
/// Checks every entry against the sorted order and the sizes of the parts (partCount of them);
/// `badEntry` receives the index of the first failing entry.
VerodCheck CheckVerodEntries(const VerodHeader& header, const VerodEntry* entries, const uint64_t* partSizes,
                             uint32_t* badEntry);
/// Whether a byte range of `size` at the location lies inside the archive's parts.
bool IsVerodRangeInside(uint32_t location, uint32_t size, uint32_t partCount, const uint64_t* partSizes);
/// The entry for a hash whose language mask holds every bit of `mask`, or null.
const VerodEntry* FindVerodEntry(const VerodEntry* entries, uint32_t count, uint32_t hash, uint32_t mask);

}  // namespace zyn
