/*
 * Checks and searches the tables of the older pack format purely in memory. The header gives the
 * table's extent, the plan gives the number of parts to open, and the lookup works on hash and
 * entry arrays that must run parallel, sorted by hash.
 */
#include "engine/file/LegacyArchiveFormat.h"

#include <cstring>

namespace zyn {

LegacyCheck ReadLegacyHeader(const uint8_t* bytes, uint32_t size, uint64_t part0Size, LegacyTableLayout* layout) {
  *layout = LegacyTableLayout{};
  if (size < kLegacyShortHeaderSize || part0Size < size) return LegacyCheck::TooShort;
  uint32_t first;
  memcpy(&first, bytes, sizeof(first));
  // A non-zero first word is itself the entry count, so an archive with no entries can only be
  // described by the long form.
  if (first != 0) {
    layout->headerSize = kLegacyShortHeaderSize;
    layout->entryCount = first;
  } else {
    if (size < kLegacyLongHeaderSize) return LegacyCheck::TooShort;
    LegacyLongHeader header;
    memcpy(&header, bytes, sizeof(header));
    if (memchr(header.name, '\0', sizeof(header.name)) == nullptr) return LegacyCheck::UnterminatedName;
    layout->headerSize = kLegacyLongHeaderSize;
    layout->entryCount = header.entryCount;
    memcpy(layout->name, header.name, sizeof(layout->name));
  }
  // Needs 64 bits: 0x10000000 entries times 20 would wrap to 0x40000000 in 32 bits.
  if (layout->headerSize + static_cast<uint64_t>(layout->entryCount) * kLegacyBytesPerEntry > part0Size)
    return LegacyCheck::TableOutsideFile;
  return LegacyCheck::Ok;
}

LegacyCheck PlanLegacyParts(const LegacyEntry* entries, uint32_t count, uint32_t* partCount, uint32_t* badEntry) {
  // Each entry's own part counts, so an entry that starts on a part boundary (or at 0) still
  // has its part opened.
  *partCount = 1;
  for (uint32_t i = 0; i < count; ++i) {
    const LegacyEntry& entry = entries[i];
    // An entry may end exactly on the part boundary. Position 0xFFE00 is byte 0x7FF00000, so it
    // lies in part 1 at offset 0 and raises the count to two.
    if (static_cast<uint64_t>(entry.OffsetInPart()) + entry.size > kLegacyPartLength) {
      *badEntry = i;
      return LegacyCheck::EntryCrossesPart;
    }
    if (entry.Part() + 1 > *partCount) *partCount = entry.Part() + 1;
  }
  return LegacyCheck::Ok;
}

int32_t FindLegacyEntry(const uint32_t* hashes, const LegacyEntry* entries, uint32_t count, uint32_t hash,
                        uint32_t mask) {
  if (count == 0) return -1;
  // Binary search in which up counts the candidates from the range's start to i and down those
  // from i to its end, both including i. For 40 in {10, 20, 30, 40}, i starts at 2 with down 2,
  // steps by 1 and hits index 3.
  uint32_t i = count / 2, up = i + 1, down = count - i;
  for (;;) {
    if (hash > hashes[i]) {
      if (down < 2) return -1;
      const uint32_t step = down / 2;
      i += step;
      down -= step;
      up = step;
    } else if (hash < hashes[i]) {
      if (up < 2) return -1;
      const uint32_t step = up / 2;
      i -= step;
      up -= step;
      down = step;
    } else {
      break;
    }
  }
  // Entries may share a hash and differ in language, so the hit is tried first, then its equal
  // neighbours backwards, then forwards. A mask of 0 accepts the hit at once.
  auto matches = [&](uint32_t k) { return (entries[k].languageMask & mask) == mask; };
  if (matches(i)) return static_cast<int32_t>(i);
  for (uint32_t k = i; k > 0 && hashes[k - 1] == hash; --k)
    if (matches(k - 1)) return static_cast<int32_t>(k - 1);
  for (uint32_t k = i + 1; k < count && hashes[k] == hash; ++k)
    if (matches(k)) return static_cast<int32_t>(k);
  return -1;
}

}  // namespace zyn
