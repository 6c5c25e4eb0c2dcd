#pragma once
// The older pack format ("BIGFILE.000", "BIGFILE.001" ...): a header in a short form (the
// entry count) or a long form (0, a 64-character name, the entry count), then the sorted path
// hashes, then the entries. Data positions count 2048-byte units over the whole archive,
// which is cut into parts of 0x7FF00000 bytes.
//
//   LegacyTableLayout layout;
//   if (ReadLegacyHeader(bytes, size, &layout) != LegacyCheck::Ok) ... fatal ...
//   LegacyPartPlan plan = PlanLegacyParts(entries, count);
//   int32_t index = FindLegacyEntry(hashes, entries, count, HashArchivePath(path), mask);

#include <cstddef>
#include <cstdint>

namespace zyn {

constexpr uint64_t kLegacyPartLength = 0x7FF00000;
constexpr uint32_t kLegacyLongHeaderSize = 72;
constexpr uint32_t kLegacyShortHeaderSize = 4;
constexpr uint32_t kLegacyNameSize = 64;
/// Bytes per entry in the table: the hash and the 16-byte entry.
constexpr uint32_t kLegacyBytesPerEntry = 20;

struct LegacyEntry {
  uint32_t size;
  uint32_t position;  // in 2048-byte units over the whole archive
  uint32_t languageMask;
  uint32_t extraWord;

  uint64_t BytePosition() const { return static_cast<uint64_t>(position) * 2048; }
  uint32_t Part() const { return static_cast<uint32_t>(BytePosition() / kLegacyPartLength); }
  uint32_t OffsetInPart() const { return static_cast<uint32_t>(BytePosition() % kLegacyPartLength); }
};
static_assert(sizeof(LegacyEntry) == 16);

struct LegacyLongHeader {
  uint32_t zero;
  char name[kLegacyNameSize];
  uint32_t entryCount;
};
static_assert(sizeof(LegacyLongHeader) == kLegacyLongHeaderSize);

enum class LegacyCheck {
  Ok,
  TooShort,          // not even the header fits
  UnterminatedName,
  TableOutsideFile,  // header + table longer than the first part
  EntryCrossesPart,  // an entry runs over the end of its part
};

struct LegacyTableLayout {
  uint32_t headerSize;  // 4 or 72
  uint32_t entryCount;
  char name[kLegacyNameSize];  // empty for the short form
};

/// Reads the header from the first bytes of part 0 (`size` of them, up to 72) and checks the
/// table against the size of part 0.
LegacyCheck ReadLegacyHeader(const uint8_t* bytes, uint32_t size, uint64_t part0Size, LegacyTableLayout* layout);
/// The part count the entries need (at least 1), or LegacyCheck::EntryCrossesPart with the entry.
LegacyCheck PlanLegacyParts(const LegacyEntry* entries, uint32_t count, uint32_t* partCount, uint32_t* badEntry);
/// Index of the entry for a hash whose mask holds every bit of `mask`, or -1.
int32_t FindLegacyEntry(const uint32_t* hashes, const LegacyEntry* entries, uint32_t count, uint32_t hash,
                        uint32_t mask);

}  // namespace zyn
