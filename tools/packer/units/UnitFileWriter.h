#pragma once
// Writes a unit's section file as the world reads it: one generic section, the primary,
// holding the unit's data (UnitContentsWriter.h) with its pointers as internal relocations,
// then its graphs, camera blocks, textures and level model entries, and the files it waits for.
//
//   packer::UnitSource unit;  unit.unitId = 10;
//   std::vector<uint8_t> drm = packer::WriteUnitFile(unit);

#include <cstdint>
#include <vector>

#include "tools/packer/units/UnitContentsWriter.h"

namespace packer {

/// The bytes of the unit's section file.
std::vector<uint8_t> WriteUnitFile(const UnitSource& unit);

}  // namespace packer
