/*
 * Finds a placed rope's records in the instance's own data and provides the slot through which the
 * family reaches its parts.
 */
#include "game/physics/families/ropes/HangingRopeParts.h"

#include <cstdint>
#include <cstring>

#include "game/physics/families/FamilyRecordBytes.h"
#include "game/physics/families/ropes/HangingRopeRecords.h"

namespace zyn {

std::span<const std::byte> LeastHangingRopeParts::FamilyRecord(Instance& instance) { return FamilyRecordBytes(instance); }

std::span<const std::byte> LeastHangingRopeParts::Tuning(Instance& instance) {
  // The placement's record must hold a whole rope tuning and say it is one.
  const std::span<const std::byte> bytes = IntroRecordBytes(instance);
  if (bytes.size() < sizeof(HangingRopeTuning)) return {};
  uint32_t kind = 0;
  // Copied out, since the bytes need not be aligned for a uint32_t.
  std::memcpy(&kind, bytes.data(), sizeof(kind));
  if (kind != kHangingRopeTuningKind) return {};
  return bytes.first(sizeof(HangingRopeTuning));
}

ServiceSlot<HangingRopeParts>& HangingRopePartsSlot() {
  // Constructed before the slot that refers to it, and so destroyed after it.
  static LeastHangingRopeParts least;
  static ServiceSlot<HangingRopeParts> slot(least);
  return slot;
}

}  // namespace zyn
