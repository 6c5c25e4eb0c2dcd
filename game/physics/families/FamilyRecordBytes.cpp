/*
 * Bounds the raw records behind an instance, taking the size from the object table in one case and
 * from the end of the placement unit's data in the other. A missing link in either chain gives an
 * empty span.
 */
#include "game/physics/families/FamilyRecordBytes.h"

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/IntroRecord.h"
#include "engine/instance/objects/ObjectTable.h"

namespace zyn {

std::span<const std::byte> FamilyRecordBytes(const Instance& instance) {
  if (instance.objectData == nullptr || instance.objectRecord == nullptr) return {};
  const ObjectRecord* record = FindObjectRecord(instance.objectData->objectId);
  // The table's size describes the table's own data, so it is used only when the instance points
  // at that same record.
  if (record == nullptr || record->data == nullptr || record->data->dataRecord.Get() != instance.objectRecord) return {};
  return {static_cast<const std::byte*>(instance.objectRecord), record->dataRecordSize};
}

std::span<const std::byte> IntroRecordBytes(const Instance& instance) {
  const IntroComponent* intro = GetIntroComponent(&instance);
  const IntroRecord* placement = intro != nullptr ? intro->placementRecord : nullptr;
  const auto* data = placement != nullptr ? static_cast<const std::byte*>(placement->birthParameters.Get()) : nullptr;
  const StreamComponent* stream = GetStreamComponent(&instance);
  const StreamUnit* unit = stream != nullptr ? FindStreamUnit(static_cast<int32_t>(stream->placementUnitId)) : nullptr;
  if (data == nullptr || unit == nullptr || unit->unitData == nullptr) return {};
  const auto* begin = reinterpret_cast<const std::byte*>(unit->unitData);
  // Must precede the subtraction, which would otherwise wrap to a huge offset.
  if (data < begin) return {};
  const uintptr_t at = reinterpret_cast<uintptr_t>(data) - reinterpret_cast<uintptr_t>(begin);
  // In a unit of 1000 bytes, parameters at offset 960 give 40 bytes, and at offset 1000 nothing.
  if (at >= unit->unitDataSize) return {};
  return {data, unit->unitDataSize - at};
}

}  // namespace zyn
