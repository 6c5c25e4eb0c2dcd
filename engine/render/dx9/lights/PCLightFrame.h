#pragma once
// The lights of one frame: the list of frame records (1,024 at most), the slots of the light
// table (224 lights; row 224 stays clear) and the scene rows after them. What does not fit
// is left out, counted, and logged once when the frame is cleared.
//
//   zyn::PCLightFrame frame;
//   int32_t slot = frame.TakeTableSlot(&light.tableSlot);   // -1 once 224 lights hold one
//   frame.AddRecord(record);
//   frame.Clear();                                          // with the frame

#include <cstdint>

namespace zyn {

struct LightFrameRecord;

constexpr uint32_t kFrameLightCapacity = 1024;
constexpr uint32_t kLightTableSlots = 224;
/// The first scene row of the light table and the rows it has.
constexpr uint32_t kLightTableFirstSceneRow = 225;
constexpr uint32_t kLightTableRows = 256;
/// The slot word of a light that holds none.
constexpr int32_t kNoLightTableSlot = -1;

class PCLightFrame {
 public:
  /// Gives `slot` (a light's slot word) the next table slot when it holds none and fewer than
  /// 224 lights hold one; returns the light's slot or -1.
  int32_t TakeTableSlot(int32_t* slot);
  /// The row of scene `index` of the light manager's scene list; scenes past the table's last
  /// row take the cleared row 224.
  static uint32_t SceneRow(uint32_t index);
  /// The light-table coordinate of a slot: (slot + 0.5) / 256.
  static float TableCoordinate(int32_t slot) { return (static_cast<float>(slot) + 0.5f) * (1.0f / kLightTableRows); }

  /// Appends the record and gives it its index; false (counted) once the list is full.
  bool AddRecord(LightFrameRecord* record);
  uint32_t GetRecordCount() const { return recordCount_; }
  bool IsFull() const { return recordCount_ >= kFrameLightCapacity; }
  /// Counts a record left out before it was made.
  void CountDroppedRecord() { ++droppedRecords_; }
  LightFrameRecord* GetRecord(uint32_t index) const { return index < recordCount_ ? records_[index] : nullptr; }
  uint32_t GetTableSlotCount() const { return slotCount_; }
  /// Records and slots left out this frame.
  uint32_t GetDroppedRecords() const { return droppedRecords_; }
  uint32_t GetRefusedSlots() const { return refusedSlots_; }

  /// Empties the list and the table, logging once what did not fit. The lights' slot words
  /// are theirs to reset.
  void Clear();

 private:
  LightFrameRecord* records_[kFrameLightCapacity] = {};
  uint32_t recordCount_ = 0;
  uint32_t slotCount_ = 0;
  uint32_t droppedRecords_ = 0;
  uint32_t refusedSlots_ = 0;
};

}  // namespace zyn
