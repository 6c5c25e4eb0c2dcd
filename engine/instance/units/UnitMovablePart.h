#pragma once
// A movable sub-part of a unit (read in place from the unit's section): cells and IMF models
// of the unit that a placed instance carries (a lift, a drawbridge, a ferry), with the box
// they fill. Each frame the sub-part follows its carrier's movement, and the unit's instances
// inside the box ride along. The layout is the unit writer's; the world writes back the
// moved positions and box.
//
//   const zyn::UnitMovablePart& part = contents->movableParts.Get()[i];
//   zyn::UnitCell* cell = header->cells.Get()[part.cells.Get()[0]];

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

struct UnitMovablePart {
  uint32_t carrierIntroId;     // +0 the placement whose instance carries the sub-part
  uint32_t cellCount;          // +4
  Ptr32<uint32_t> cells;       // +8 indexes into the header's cells
  uint32_t imfCount;           // +12
  Ptr32<uint32_t> imfs;        // +16 indexes into the contents' IMF list
  uint8_t reserved20[12];
  float boundsMin[4];          // +32 the box the sub-part fills (world positions)
  float boundsMax[4];          // +48
};
static_assert(sizeof(UnitMovablePart) == 64);
static_assert(offsetof(UnitMovablePart, cellCount) == 4 && offsetof(UnitMovablePart, cells) == 8);
static_assert(offsetof(UnitMovablePart, imfCount) == 12 && offsetof(UnitMovablePart, imfs) == 16);
static_assert(offsetof(UnitMovablePart, boundsMin) == 32 && offsetof(UnitMovablePart, boundsMax) == 48);

}  // namespace zyn
