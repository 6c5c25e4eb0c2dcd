#include "game/physics/families/ropes/HangingRopeParts.h"

#include <cstdint>
#include <cstring>

#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/IntroRecord.h"
#include "game/physics/families/FamilyRecordBytes.h"
#include "game/physics/families/ropes/HangingRopeRecords.h"

namespace zyn {

std::span<const std::byte> LeastHangingRopeParts::FamilyRecord(Instance& instance) { return FamilyRecordBytes(instance); }

std::span<const std::byte> LeastHangingRopeParts::Tuning(Instance& instance) {
  const IntroComponent* intro = GetIntroComponent(&instance);
  const IntroRecord* placement = intro != nullptr ? intro->placementRecord : nullptr;
  const auto* data = placement != nullptr ? static_cast<const std::byte*>(placement->birthParameters.Get()) : nullptr;
  const StreamComponent* stream = GetStreamComponent(&instance);
  const StreamUnit* unit = stream != nullptr ? FindStreamUnit(static_cast<int32_t>(stream->placementUnitId)) : nullptr;
  if (data == nullptr || unit == nullptr || unit->unitData == nullptr) return {};
  // The record comes with the unit's file: it must lie whole inside the unit's section and
  // say it is a rope tuning.
  const auto* begin = reinterpret_cast<const std::byte*>(unit->unitData);
  const uintptr_t at = reinterpret_cast<uintptr_t>(data) - reinterpret_cast<uintptr_t>(begin);
  if (data < begin || at > unit->unitDataSize || unit->unitDataSize - at < sizeof(HangingRopeTuning)) return {};
  uint32_t kind = 0;
  std::memcpy(&kind, data, sizeof(kind));
  if (kind != kHangingRopeTuningKind) return {};
  return {data, sizeof(HangingRopeTuning)};
}

ServiceSlot<HangingRopeParts>& HangingRopePartsSlot() {
  static LeastHangingRopeParts least;
  static ServiceSlot<HangingRopeParts> slot(least);
  return slot;
}

}  // namespace zyn
