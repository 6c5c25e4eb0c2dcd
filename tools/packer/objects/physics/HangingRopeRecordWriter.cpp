/*
 * Builds the rope family's record from a zero-initialized struct, so fields other than the family
 * id, tag and parameters stay zero, and returns its bytes as a vector.
 */
#include "tools/packer/objects/physics/HangingRopeRecordWriter.h"

#include <cstring>

namespace packer {

std::vector<uint8_t> HangingRopeRecord(const float (&defaults)[zyn::kRopeParameterCount]) {
  zyn::HangingRopeFamilyData record{};
  record.head.familyId = static_cast<uint16_t>(zyn::kHangingRopeFamily);
  record.head.tag = zyn::ObjectFamilyTag::kTag;
  std::memcpy(record.parameters, defaults, sizeof(record.parameters));
  std::vector<uint8_t> bytes(sizeof(record));
  std::memcpy(bytes.data(), &record, sizeof(record));
  return bytes;
}

}  // namespace packer
