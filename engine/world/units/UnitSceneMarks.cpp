#include "engine/world/units/UnitSceneMarks.h"

#include <vector>

#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitDataCheck.h"

namespace zyn {

namespace {

constexpr uint32_t kUnitOpenToExterior = 0x2;  // UnitSettings::flags

void FindMarkedEntries(const SectionSpan& section, SceneCellEntry* entries, uint32_t count, bool inCell,
                       std::vector<uint32_t*>& marked) {
  if (!HoldsSceneEntries(section, entries, count)) return;
  for (uint32_t i = 0; i < count; ++i) {
    const SceneObjectRecord& record = *entries[i].record.Get();
    if ((record.flags & SceneObjectRecord::kMarkedEntries) != 0 ||
        (inCell && (record.cellBits & SceneObjectRecord::kMarkedCellEntries) != 0)) {
      marked.push_back(&entries[i].flags);
    }
  }
}

/// Cell `i` of the header, or null when it no longer lies inside the section.
UnitCell* CellAt(const SectionSpan& section, const UnitHeader& header, uint32_t i) {
  UnitCell* cell = header.cells.Get()[i];
  return section.Holds(cell, sizeof(UnitCell)) ? cell : nullptr;
}

}  // namespace

// Every mark is found before any is written: the file is untrusted, and a checked entry may
// lie over a word the search reads (a cell pointer, a count, a record's flags).
void MarkUnitSceneDescription(const UnitData& unit, const SectionSpan& section) {
  if (!section.Holds(unit.header.Get(), sizeof(UnitHeader))) return;
  UnitHeader& header = *unit.header;
  if (!section.HoldsArray(header.cells.Get(), header.cellCount, sizeof(Ptr32<UnitCell>))) return;
  const UnitSettings* settings = unit.settings;
  const bool openToExterior = section.Holds(settings, sizeof(UnitSettings)) && (settings->flags & kUnitOpenToExterior) != 0;
  UnitCell* exteriorCell =
      openToExterior && header.firstWord == 0 && header.cellCount != 0 ? CellAt(section, header, 0) : nullptr;
  std::vector<uint32_t*> marked;
  for (uint32_t i = 0; i < header.cellCount; ++i) {
    if (UnitCell* cell = CellAt(section, header, i)) {
      FindMarkedEntries(section, cell->entries.Get(), cell->entryCount, true, marked);
    }
  }
  FindMarkedEntries(section, header.secondEntries.Get(), header.secondEntryCount, false, marked);
  if (exteriorCell != nullptr) exteriorCell->sceneFlags |= UnitCell::kLinkedWithExterior;
  for (uint32_t* flags : marked) *flags |= SceneCellEntry::kMarked;
}

}  // namespace zyn
