/*
 * Parses the bytes of a section file into SectionFileContents, the mirror image of
 * WriteSectionFile. A cursor moves once from front to back: header, section table, name lists,
 * then each section's relocation block and data. The table's relocation sizes are kept aside until
 * their blocks come up. On failure the contents may be partly filled and only the error message is
 * meaningful.
 */
#include "tools/packer/archives/SectionFileReader.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace packer {
namespace {

// The reading methods do not check bounds; callers ask Has() for a whole stretch before they read
// it. It refers to the caller's bytes, which must outlive it.
class Cursor {
 public:
  explicit Cursor(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  // The 64-bit sum cannot wrap for 32-bit counts. Once Skip or AlignTo16 has moved past the end,
  // this is false even for a count of 0.
  bool Has(uint64_t count) const { return at_ + count <= bytes_.size(); }
  uint32_t U32() { return static_cast<uint32_t>(U16()) | (static_cast<uint32_t>(U16()) << 16); }
  uint16_t U16() {
    const uint16_t value = static_cast<uint16_t>(bytes_[at_] | (bytes_[at_ + 1] << 8));
    at_ += 2;
    return value;
  }
  uint8_t U8() { return bytes_[at_++]; }
  std::vector<uint8_t> Take(size_t count) {
    std::vector<uint8_t> out(bytes_.begin() + static_cast<ptrdiff_t>(at_), bytes_.begin() + static_cast<ptrdiff_t>(at_ + count));
    at_ += count;
    return out;
  }
  void Skip(uint64_t count) { at_ += count; }
  // Rounds up from the start of the file: 33 becomes 48, and 48 stays.
  void AlignTo16() { at_ = (at_ + 15) / 16 * 16; }
  uint64_t Position() const { return at_; }

 private:
  const std::vector<uint8_t>& bytes_;
  uint64_t at_ = 0;
};

// Splits at the zero bytes. A last name without a terminator is still taken, since find then
// returns the list's end and the loop stops after it.
std::vector<std::string> Names(const std::vector<uint8_t>& list) {
  std::vector<std::string> names;
  for (size_t at = 0; at < list.size();) {
    const size_t end = std::find(list.begin() + static_cast<ptrdiff_t>(at), list.end(), 0) - list.begin();
    names.emplace_back(list.begin() + static_cast<ptrdiff_t>(at), list.begin() + static_cast<ptrdiff_t>(end));
    at = end + 1;
  }
  return names;
}

// Size 0 means the section has no block and is no error; any other size must at least hold the
// five counts.
bool ReadRelocations(Cursor& cursor, uint32_t size, SectionRelocations* relocations) {
  if (size == 0) return true;
  if (size < 20 || !cursor.Has(size)) return false;
  const uint64_t start = cursor.Position();
  uint32_t counts[5];
  for (uint32_t& count : counts) count = cursor.U32();
  // Bytes per entry of each kind. One internal pointer and two resource ids need 20 + 8 + 2 * 4 =
  // 36 bytes. The total is summed in 64 bits so that huge counts cannot wrap past the check below.
  static constexpr uint32_t kSizes[5] = {8, 8, 4, 8, 4};
  uint64_t needed = 20;
  for (int kind = 0; kind < 5; ++kind) needed += static_cast<uint64_t>(counts[kind]) * kSizes[kind];
  if (needed > size) return false;
  for (uint32_t i = 0; i < counts[0]; ++i) {
    const uint32_t offset = cursor.U32();
    relocations->internalPointers.push_back({offset, cursor.U32()});
  }
  for (uint32_t i = 0; i < counts[1]; ++i) {
    // Packed from the low end as 16 bits of section, 23 bits of word index and 25 bits of target
    // offset, hence the shifts by 16 and 39.
    const uint64_t low = cursor.U32();
    const uint64_t value = low | (static_cast<uint64_t>(cursor.U32()) << 32);
    relocations->crossSection.push_back({static_cast<uint16_t>(value & 0xFFFF),
                                         static_cast<uint32_t>((value >> 16) & 0x7FFFFF),
                                         static_cast<uint32_t>(value >> 39)});
  }
  for (uint32_t i = 0; i < counts[2]; ++i) {
    // The low 25 bits are the word index, the top 7 the section type: 0x04000003 is word 3, type
    // 2.
    const uint32_t word = cursor.U32();
    relocations->resourceIds.push_back({word & 0x1FFFFFF, static_cast<uint8_t>(word >> 25)});
  }
  for (uint32_t i = 0; i < counts[3]; ++i) {
    const uint16_t type = cursor.U16();
    const uint16_t high = cursor.U16();
    relocations->shortResourceIds.push_back({type, high, cursor.U32()});
  }
  for (uint32_t i = 0; i < counts[4]; ++i) {
    const uint32_t word = cursor.U32();
    relocations->resourcePointers.push_back({word & 0x1FFFFFF, static_cast<uint8_t>(word >> 25)});
  }
  // Remembers that a block was there, so that one with five zero counts is written again instead
  // of vanishing.
  relocations->forceBlock = true;
  // A block may be longer than its entries need; the rest is passed over so that the cursor stands
  // exactly at its end.
  cursor.Skip(size - (cursor.Position() - start));
  return true;
}

}  // namespace

bool ReadSectionFile(const std::vector<uint8_t>& bytes, SectionFileContents* contents, std::string* error) {
  Cursor cursor(bytes);
  if (!cursor.Has(32)) {
    *error = "shorter than a section file header";
    return false;
  }
  *contents = SectionFileContents{};
  contents->version = cursor.U32();
  const uint32_t dependencySize = cursor.U32();
  const uint32_t followUpSize = cursor.U32();
  const uint32_t skipped = cursor.U32();
  cursor.U32();
  contents->aligned = (cursor.U32() & 1) != 0;
  const uint32_t count = cursor.U32();
  contents->primary = static_cast<int32_t>(cursor.U32());
  // Covers the table (20 bytes a section) and both name lists at once, so the reads up to the skip
  // need no checks of their own.
  if (contents->version != 22 || !cursor.Has(static_cast<uint64_t>(count) * 20 + dependencySize + followUpSize)) {
    *error = "not a section file of version 22";
    return false;
  }
  std::vector<uint32_t> relocationSizes;
  for (uint32_t i = 0; i < count; ++i) {
    SectionFileSection& section = contents->sections.emplace_back();
    const uint32_t dataSize = cursor.U32();
    section.type = cursor.U8();
    cursor.U8();
    section.param = cursor.U16();
    const uint32_t typeWord = cursor.U32();
    // Bits 1-7 are the subtype and the bits from 8 up the relocation size: 0x1406 gives subtype 3
    // and 20 bytes.
    section.subType = static_cast<uint8_t>((typeWord >> 1) & 0x7F);
    relocationSizes.push_back(typeWord >> 8);
    section.id = cursor.U32();
    section.languageMask = cursor.U32();
    // The vector's size carries the data size from the table until the bytes themselves are read
    // in the second loop.
    section.data.resize(dataSize);
  }
  // The follow-ups lie first in the file, although the header gives the dependencies' size first.
  contents->followUps = Names(cursor.Take(followUpSize));
  contents->dependencies = Names(cursor.Take(dependencySize));
  // May pass the end of the file; the first section's Has check then fails.
  cursor.Skip(skipped);
  if (contents->aligned) cursor.AlignTo16();
  for (uint32_t i = 0; i < count; ++i) {
    SectionFileSection& section = contents->sections[i];
    if (!ReadRelocations(cursor, relocationSizes[i], &section.relocations)) {
      *error = "broken relocation block";
      return false;
    }
    if (contents->aligned) cursor.AlignTo16();
    if (!cursor.Has(section.data.size())) {
      *error = "the file ends inside its sections";
      return false;
    }
    section.data = cursor.Take(section.data.size());
    // The last section's data has no padding after it, just as the writer leaves it.
    if (contents->aligned && i + 1 < count) cursor.AlignTo16();
  }
  return true;
}

}  // namespace packer
