#pragma once
// Lays out the data record of a placed-rope object (family 31): the tagged head and the ten
// rope parameters every placement of the object falls back on; no joint sound.
//
//   float defaults[zyn::kRopeParameterCount] = {0.95f, 0, 0, 0, 0, 0, 0, 0.1f, 0, 0.25f};
//   object.record = packer::HangingRopeRecord(defaults);

#include <cstdint>
#include <vector>

#include "game/physics/families/ropes/HangingRopeRecords.h"

namespace packer {

std::vector<uint8_t> HangingRopeRecord(const float (&defaults)[zyn::kRopeParameterCount]);

}  // namespace packer
