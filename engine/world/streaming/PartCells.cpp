/*
 * Switches a unit's part on or off in the loaded unit data itself, by setting and clearing bits in
 * place. SetPartCellsVisible goes from the part's cell list to user data records and from those to
 * the cells, while ApplyPartFlags edits raw flag records. Neither calls the other, so a caller
 * that wants both effects makes both calls.
 */
#include "engine/world/streaming/PartCells.h"

#include "engine/instance/componentcore/PartMask.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitDataCheck.h"

namespace zyn {

namespace {

constexpr uint8_t kCellHiddenBits = 0x03;
constexpr uint32_t kPartCellEntryWords = 2;
constexpr uint32_t kPartFlagByte = 5;   // bit 0 valid, bit 3 active
constexpr uint32_t kPartFlagPart = 20;  // the part the record follows
constexpr uint8_t kPartFlagValid = 0x01;
constexpr uint8_t kPartFlagActive = 0x08;

}  // namespace

void SetCellVisible(UnitCell& cell, bool visible) {
  CellUserData* data = cell.userData;
  if (data == nullptr) return;
  // Other flag bits are left alone: 0x14 becomes 0x17 when hidden and 0x14 again when shown.
  data->flags = static_cast<uint8_t>(visible ? data->flags & ~kCellHiddenBits : data->flags | kCellHiddenBits);
}

bool IsCellVisible(const UnitCell& cell) {
  const CellUserData* data = cell.userData;
  return data == nullptr || (data->flags & kCellHiddenBits) == 0;
}

void SetPartCellsVisible(StreamUnit& unit, int32_t part, bool visible) {
  if (part == kDefaultPart || unit.unitData == nullptr || unit.unitData->contents == nullptr) return;
  const UnitContents& contents = *unit.unitData->contents;
  const UnitHeader& header = *unit.unitData->header;
  for (uint32_t i = 0; i < contents.partCellListCount; ++i) {
    const PartCellList& list = contents.partCellLists.Get()[i];
    if (list.part != part) continue;
    for (uint32_t entry = 0; entry < list.entryCount; ++entry) {
      // Each entry takes two words and the first is an index into cellUserData, so entry 3 reads
      // word 6.
      const CellUserData* record = contents.cellUserData.Get() + list.entries.Get()[entry * kPartCellEntryWords];
      for (uint32_t c = 0; c < header.cellCount; ++c) {
        UnitCell& cell = *header.cells.Get()[c];
        // The list names user data, not cells, so the cell is found by comparing record addresses;
        // a record that no cell points to changes nothing.
        if (cell.userData.Get() == record) {
          SetCellVisible(cell, visible);
          break;
        }
      }
    }
    return;  // the first list of the part
  }
}

void ApplyPartFlags(StreamUnit& unit, int32_t part, bool active) {
  if (unit.unitData == nullptr || unit.unitData->settings == nullptr) return;
  const UnitSettings& settings = *unit.unitData->settings;
  for (uint32_t i = 0; i < settings.partFlagCount; ++i) {
    uint8_t* record = settings.partFlags.Get() + i * kUnitPartFlagSize;
    // The part byte is read as signed, so 0xFF matches part -1. Unlike the cell lists, every
    // matching record is updated.
    if ((record[kPartFlagByte] & kPartFlagValid) == 0 || static_cast<int8_t>(record[kPartFlagPart]) != part) continue;
    record[kPartFlagByte] =
        static_cast<uint8_t>(active ? record[kPartFlagByte] | kPartFlagActive : record[kPartFlagByte] & ~kPartFlagActive);
  }
}

}  // namespace zyn
