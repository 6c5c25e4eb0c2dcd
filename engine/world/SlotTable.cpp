/*
 * Guards a fixed table of slot records by index: a lookup folds an index past the end onto slot 0,
 * while the state test and the clearing of one slot refuse it.
 */
#include "engine/world/SlotTable.h"

#include <cstring>

namespace zyn {

SlotTableSlot* SlotTable::Get(int32_t i) {
  if (i < 0) return nullptr;
  // Index 9 yields slot 0 here although IsStateOne(9) is false, so a non-null result does not
  // prove the index was in range.
  return &slots_[static_cast<uint32_t>(i) >= kSlotTableSlots ? 0 : i];
}

bool SlotTable::IsStateOne(int32_t i) const {
  if (i < 0 || static_cast<uint32_t>(i) >= kSlotTableSlots) return false;
  return slots_[i].state == 1;
}

void SlotTable::ClearAll() { std::memset(slots_, 0, sizeof slots_); }

void SlotTable::Reset() {
  ClearAll();
  std::memset(ownerWords, 0, sizeof ownerWords);
}

void SlotTable::ClearSlot(int32_t i) {
  if (i < 0 || static_cast<uint32_t>(i) >= kSlotTableSlots) return;
  std::memset(&slots_[i], 0, sizeof slots_[i]);
}

}  // namespace zyn
