/*
 * Releases and resets the records that tie an object to its extra sections.
 */
#include "engine/instance/objects/SoftAccessoryRecords.h"

#include <cstring>

#include "engine/resource/ResolveLoader.h"

namespace zyn {

bool ReleaseSoftAccessoryRecord(SoftAccessoryRecord& record) {
  if (record.section == nullptr || record.pinned != 0) return false;
  // The object goes first because it was built from the section, whose release may free that
  // memory.
  if (SoftAccessoryObject* object = record.object.Get()) object->Release();
  ResolveObject* section = record.section.Get();
  ResolveRelease(&section);
  record.section = nullptr;
  record.sectionWord = 0;
  record.further = 0;
  record.object = nullptr;
  return true;
}

void ClearSoftAccessoryRecord(SoftAccessoryRecord& record) { std::memset(&record, 0, sizeof record); }

void SetSoftAccessoryRecordValue(SoftAccessoryRecord& record, uint64_t value) {
  std::memcpy(&record, &value, sizeof value);
}

// Leaves pinned and further as the file stored them, unlike ClearSoftAccessoryRecord, which would
// also lose a pin.
void ClearLoadedSoftAccessoryWords(SoftAccessoryRecord* records, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    records[i].section = nullptr;
    records[i].sectionWord = 0;
    records[i].object = nullptr;
  }
}

}  // namespace zyn
