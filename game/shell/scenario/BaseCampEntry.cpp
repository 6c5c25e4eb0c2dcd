/*
 * Ties a camp to its table record: Init keeps a pointer to the record, not a copy, so the record
 * must outlive its use here.
 */
#include "game/shell/scenario/BaseCampEntry.h"

#include "online/DLCManager.h"

namespace zyn {

void BaseCampEntry::Init(const CampRecord* record, int32_t recordIndex) {
  campId = record->campId;
  campRecord = record;
  state = record->initialState;
  index = recordIndex;
}

void BaseCampEntry::Clear() {
  campId = 0;
  campRecord = nullptr;
  state = 0;
  index = 0;
}

// Like IsContentAvailable, needs Init first and fails after Clear, which nulls campRecord.
void BaseCampEntry::GetMapPosition(float* x, float* y) const {
  *x = campRecord->mapX;
  *y = campRecord->mapY;
}

bool BaseCampEntry::IsContentAvailable() const {
  return GetDLCManager().IsContentAvailable(campRecord->contentName.Get(), campRecord->contentFlag);
}

}  // namespace zyn
