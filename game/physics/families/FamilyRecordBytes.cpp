#include "game/physics/families/FamilyRecordBytes.h"

#include "engine/instance/Instance.h"
#include "engine/instance/objects/ObjectTable.h"

namespace zyn {

std::span<const std::byte> FamilyRecordBytes(const Instance& instance) {
  if (instance.objectData == nullptr || instance.objectRecord == nullptr) return {};
  const ObjectRecord* record = FindObjectRecord(instance.objectData->objectId);
  if (record == nullptr || record->data == nullptr || record->data->dataRecord.Get() != instance.objectRecord) return {};
  return {static_cast<const std::byte*>(instance.objectRecord), record->dataRecordSize};
}

}  // namespace zyn
