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
#include "game/components/families/gear/GrappleLaunchWords.h"

namespace packer {

std::vector<uint8_t> GearItemRecord(const zyn::GearRecord& gear);
/// A grapple's record: the gear words, then its launch words and rope values
/// (GrappleLaunchWords.h) over them.
std::vector<uint8_t> GrappleItemRecord(const zyn::GearRecord& gear, const zyn::GrappleLaunchWords& launch);

}  // namespace packer
