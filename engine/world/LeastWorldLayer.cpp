#include "engine/world/LeastWorldLayer.h"

#include "engine/instance/ObjectList.h"
#include "engine/instance/ObjectTable.h"
#include "engine/instance/StreamUnit.h"

namespace zyn {

bool LeastWorldLayer::PumpResourceLoading() { return zyn::PumpResourceLoading(); }

void LeastWorldLayer::LoadObjListFile(bool clear) {
  if (IsUnitNameListLoaded()) return;
  if (clear) ResetStreamUnits();
  ReadObjectList();
  LoadUnitNameList();
}

namespace {
// The load priority of objects the game keeps resident.
constexpr int kResidentObjectPriority = 2;
}  // namespace

void* LeastWorldLayer::RequestObjectLoad(uint32_t objectId) {
  if (GetObjectName(objectId) == nullptr) return &residentObject_;
  if (!RequestObjectLoadDefault(objectId, kResidentObjectPriority)) {
    while (zyn::PumpResourceLoading()) {
    }
  }
  ObjectRecord* record = IsObjectResident(objectId);
  if (record == nullptr || record->state != kObjectResident) return nullptr;
  if (record->data->description != nullptr) record->data->description->flags1 |= kObjectResidentHold;
  return record;
}

void LeastWorldLayer::ReleaseResidentObject(void* record) {
  if (record != nullptr && record != &residentObject_) zyn::ReleaseResidentObject(static_cast<ObjectRecord*>(record));
}

uint32_t LeastWorldLayer::FindObjectIDByName(const char* name) const { return zyn::FindObjectIDByName(name); }

void LeastWorldLayer::ResetAndUnloadUnit(StreamUnit& unit) { unit = StreamUnit{}; }

}  // namespace zyn
