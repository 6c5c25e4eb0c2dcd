/*
 * Provides the fallback water parts and the one slot through which callers reach whichever parts
 * are in use.
 */
#include "game/physics/families/water/WaterVolumeParts.h"

#include "game/physics/families/FamilyRecordBytes.h"

namespace zyn {

std::span<const std::byte> LeastWaterVolumeParts::SwimmerObjectData(Instance& swimmer) {
  return FamilyRecordBytes(swimmer);
}

ServiceSlot<WaterVolumeParts>& WaterVolumePartsSlot() {
  // Built before the slot, so it is destroyed after it.
  static LeastWaterVolumeParts least;
  static ServiceSlot<WaterVolumeParts> slot(least);
  return slot;
}

}  // namespace zyn
