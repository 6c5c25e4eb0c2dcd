#pragma once
// Writes a unit's section file as the world reads it: one generic section, the primary,
// holding the unit's root record with its version word and its id.
//
//   std::vector<uint8_t> drm = packer::WriteUnitFile({.unitId = 10});

#include <cstdint>
#include <vector>

namespace packer {

struct UnitFileSource {
  int32_t unitId = 0;
};

/// The bytes of the unit's section file.
std::vector<uint8_t> WriteUnitFile(const UnitFileSource& unit);

}  // namespace packer
