#pragma once
// The eight-slot table the game flow keeps for the save code and the portable objects:
// eight records of 3884 bytes whose first word is the slot's state, and three words of its
// owner that a reset clears too. An index of 8 or more answers slot 0.
//
//   zyn::SlotTable& table = flow.slots;
//   if (table.IsStateOne(i)) ...

#include <cstdint>

namespace zyn {

inline constexpr uint32_t kSlotTableSlots = 8;
inline constexpr uint32_t kSlotTableSlotSize = 3884;

struct SlotTableSlot {
  uint32_t state;
  uint8_t data[kSlotTableSlotSize - sizeof(uint32_t)];
};
static_assert(sizeof(SlotTableSlot) == kSlotTableSlotSize);

class SlotTable {
 public:
  /// Null for a negative index, slot 0 for 8 or more, else slot i.
  SlotTableSlot* Get(int32_t i);
  /// False above 7, else whether the slot's state is 1.
  bool IsStateOne(int32_t i) const;
  void ClearAll();
  /// ClearAll and the owner's three words.
  void Reset();
  /// Zeroes one slot (nothing outside 0 to 7).
  void ClearSlot(int32_t i);

  uint32_t ownerWords[3] = {};

 private:
  SlotTableSlot slots_[kSlotTableSlots] = {};
};

}  // namespace zyn
