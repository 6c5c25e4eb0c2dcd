/*
 * Finds a rope instance's family data bytes and holds the shared slot for its parts, starting with
 * the least ones.
 */
#include "game/physics/families/HangingRopeParts.h"

#include "engine/instance/Instance.h"
#include "engine/instance/ObjectTable.h"

namespace zyn {

std::span<const std::byte> LeastHangingRopeParts::FamilyRecord(Instance& instance) {
  if (instance.objectData == nullptr || instance.objectRecord == nullptr) return {};
  const ObjectRecord* record = FindObjectRecord(instance.objectData->objectId);
  // The size belongs to the table's record, so it is used only when that record points at the
  // instance's own data.
  if (record == nullptr || record->data == nullptr || record->data->dataRecord.Get() != instance.objectRecord) return {};
  return {static_cast<const std::byte*>(instance.objectRecord), record->dataRecordSize};
}

ServiceSlot<HangingRopeParts>& HangingRopePartsSlot() {
  static LeastHangingRopeParts least;
  static ServiceSlot<HangingRopeParts> slot(least);
  return slot;
}

}  // namespace zyn
