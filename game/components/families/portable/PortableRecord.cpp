#include <cmath>
#include <cstring>

#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "game/components/families/portable/Portable.h"

namespace zyn {

namespace portable_record {

template <typename T>
T ReadWord(std::span<const std::byte> bytes, size_t offset) {
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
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
  const auto offset = portable_record::ReadWord<uint32_t>(record, PortableRecord::kEngagementOffset);
  const auto count = portable_record::ReadWord<uint32_t>(record, PortableRecord::kEngagementCount);
  if (count != 0) {
    // The list lies inside the record, after the family's words.
    if (offset < PortableRecord::kSize || offset > record.size() ||
        count > (record.size() - offset) / PortableRecord::kEngagementBytes) {
      *why = "portable engagement list outside its record";
      return false;
    }
    read.engagements = record.data() + offset;
    read.engagementCount = count;
  }
  *out = read;
  return true;
}

}  // namespace zyn
