/*
 * Hands out record indices and light-table slots in order of arrival, turning away and counting
 * what comes after the last one. Slots and records are limited separately, so a light can be
 * listed without holding a slot.
 */
#include "engine/render/dx9/lights/PCLightFrame.h"

#include "engine/core/log/Log.h"
#include "engine/render/dx9/lights/LightFrameRecord.h"

namespace zyn {

int32_t PCLightFrame::TakeTableSlot(int32_t* slot) {
  if (*slot != kNoLightTableSlot) return *slot;
  if (slotCount_ >= kLightTableSlots) {
    ++refusedSlots_;
    return kNoLightTableSlot;
  }
  *slot = static_cast<int32_t>(slotCount_++);
  return *slot;
}

uint32_t PCLightFrame::SceneRow(uint32_t index) {
  // Leaves 31 rows: scene 0 gets 225, scene 30 gets 255, and scene 31 falls back to 224.
  const uint32_t room = kLightTableRows - kLightTableFirstSceneRow;
  return index < room ? kLightTableFirstSceneRow + index : kLightTableSlots;
}

bool PCLightFrame::AddRecord(LightFrameRecord* record) {
  if (recordCount_ >= kFrameLightCapacity) {
    ++droppedRecords_;
    return false;
  }
  record->index = recordCount_;
  records_[recordCount_++] = record;
  return true;
}

void PCLightFrame::Clear() {
  if (droppedRecords_ != 0 || refusedSlots_ != 0) {
    Log("[Render] %u lights past the frame's 1024 were not listed and %u found no light-table slot",
        droppedRecords_, refusedSlots_);
  }
  recordCount_ = 0;
  slotCount_ = 0;
  droppedRecords_ = 0;
  refusedSlots_ = 0;
}

}  // namespace zyn
