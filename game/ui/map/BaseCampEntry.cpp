/*
 * Ties an entry to its record by pointer, so the camp table must outlive it, and positions can be
 * read only between Init and Clear.
 */
#include "game/ui/map/BaseCampEntry.h"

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
  state = kCampUndiscovered;
  index = 0;
  markerIndex = -1;
}

void BaseCampEntry::GetMapPosition(float* x, float* y) const {
  *x = campRecord->mapX;
  *y = campRecord->mapY;
}

}  // namespace zyn
