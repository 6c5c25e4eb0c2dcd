#pragma once
// Lays out the tagged record of a gear item (object family 35): the tagged head and the gear
// words at their offsets (GearRecord.h); the bytes between stay zero.
//
//   zyn::GearRecord gear;
//   gear.kind = zyn::kGearHealthpack;  gear.fixedCount = 3;
//   object.record = packer::GearItemRecord(gear);

#include <cstdint>
#include <vector>

#include "game/components/families/gear/GearRecord.h"

namespace packer {

std::vector<uint8_t> GearItemRecord(const zyn::GearRecord& gear);

}  // namespace packer
