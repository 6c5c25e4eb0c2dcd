/*
 * Decodes a portable's family record from raw bytes and looks up carry animations in it.
 * ReadPortableRecord checks the size and the family tag before it reads any word, then the throw
 * values and the bounds of both lists. The lists are not copied: the result points into the
 * record's bytes, so those must stay in memory as long as the result is used. FindCarryAnimation
 * relies on these checks and walks its list without further bounds tests.
 */
#include <cmath>
#include <cstring>

#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "game/components/families/portable/Portable.h"

namespace zyn {

namespace portable_record {

// Copies the bytes because a word may sit at an unaligned offset. There is no bounds check here:
// callers have already made sure the record holds at least kSize bytes.
template <typename T>
T ReadWord(std::span<const std::byte> bytes, size_t offset) {
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// A list of `entryBytes` entries named by the offset and count words: it lies inside the
// record, after the family's words. False for one that does not.
bool ReadList(std::span<const std::byte> record, size_t offsetAt, size_t countAt, size_t entryBytes,
              const std::byte** entries, uint32_t* count) {
  const auto offset = ReadWord<uint32_t>(record, offsetAt);
  const auto entryCount = ReadWord<uint32_t>(record, countAt);
  // An empty list is accepted whatever its offset says, and the outputs keep the values the caller
  // gave them.
  if (entryCount == 0) return true;
  // The offset is compared with the size first, so the subtraction cannot wrap, and dividing
  // avoids an overflowing product. With 20 bytes left and 8-byte entries, 2 entries pass and 3 are
  // refused.
  if (offset < PortableRecord::kSize || offset > record.size() || entryCount > (record.size() - offset) / entryBytes)
    return false;
  *entries = record.data() + offset;
  *count = entryCount;
  return true;
}

}  // namespace portable_record

bool ReadPortableRecord(std::span<const std::byte> record, PortableRecord* out, const char** why) {
  if (record.size() < PortableRecord::kSize) {
    *why = "portable record shorter than its words";
    return false;
  }
  if (FamilyOfRecord(record.data()) == 0) {
    *why = "portable record without the family tag";
    return false;
  }
  // Filled locally and copied out only after the last check, so a refused record leaves *out
  // untouched.
  PortableRecord read;
  read.gripSegment = portable_record::ReadWord<int16_t>(record, PortableRecord::kGripSegment);
  read.attachMode = portable_record::ReadWord<uint32_t>(record, PortableRecord::kAttachMode);
  read.mass = portable_record::ReadWord<float>(record, PortableRecord::kMass);
  std::memcpy(read.throwSets, record.data() + PortableRecord::kThrowSets, sizeof read.throwSets);
  for (const auto& set : read.throwSets) {
    for (const float value : set) {
      if (!std::isfinite(value)) {
        *why = "portable throw value is not a number";
        return false;
      }
    }
  }
  read.carriedObject = portable_record::ReadWord<uint32_t>(record, PortableRecord::kCarriedObject);
  read.grab = portable_record::ReadWord<uint8_t>(record, PortableRecord::kGrab);
  if (!portable_record::ReadList(record, PortableRecord::kEngagementOffset, PortableRecord::kEngagementCount,
                                 PortableRecord::kEngagementBytes, &read.engagements, &read.engagementCount)) {
    *why = "portable engagement list outside its record";
    return false;
  }
  if (!portable_record::ReadList(record, PortableRecord::kCarryAnimationOffset, PortableRecord::kCarryAnimationCount,
                                 PortableRecord::kCarryAnimationBytes, &read.carryAnimations,
                                 &read.carryAnimationCount)) {
    *why = "portable carry-animation list outside its record";
    return false;
  }
  *out = read;
  return true;
}

// An entry is a 32-bit key followed by two 16-bit command words. The first entry with the key
// wins, and command is left alone when none matches.
bool FindCarryAnimation(const Instance& portable, uint32_t key, uint16_t command[2]) {
  const Portable* state = FindPortable(&portable);
  if (state == nullptr || !state->hasRecord) return false;
  const PortableRecord& record = state->record;
  for (uint32_t i = 0; i < record.carryAnimationCount; ++i) {
    const std::byte* entry = record.carryAnimations + i * PortableRecord::kCarryAnimationBytes;
    uint32_t entryKey;
    std::memcpy(&entryKey, entry, sizeof entryKey);
    if (entryKey != key) continue;
    std::memcpy(command, entry + sizeof entryKey, 2 * sizeof(uint16_t));
    return true;
  }
  return false;
}

}  // namespace zyn
