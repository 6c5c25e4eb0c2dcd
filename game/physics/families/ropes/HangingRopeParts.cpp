#include "game/physics/families/ropes/HangingRopeParts.h"

#include "game/physics/families/FamilyRecordBytes.h"

namespace zyn {

std::span<const std::byte> LeastHangingRopeParts::FamilyRecord(Instance& instance) { return FamilyRecordBytes(instance); }

ServiceSlot<HangingRopeParts>& HangingRopePartsSlot() {
  static LeastHangingRopeParts least;
  static ServiceSlot<HangingRopeParts> slot(least);
  return slot;
}

}  // namespace zyn
