#include "engine/world/UnitSceneMarks.h"

#include <vector>

#include "engine/instance/units/UnitData.h"

namespace zyn {

namespace {

constexpr uint32_t kUnitOpenToExterior = 0x2;  // UnitSettings::flags

void FindMarkedEntries(SceneCellEntry* entries, uint32_t count, bool inCell, std::vector<uint32_t*>& marked) {
  for (uint32_t i = 0; i < count; ++i) {
    const SceneObjectRecord& record = *entries[i].record.Get();
    if ((record.flags & SceneObjectRecord::kMarkedEntries) != 0 ||
        (inCell && (record.cellBits & SceneObjectRecord::kMarkedCellEntries) != 0)) {
      marked.push_back(&entries[i].flags);
    }
  }
}

}  // namespace

// Every mark is found before any is written: the file is untrusted, and a checked entry may
// lie over a word the search reads (a cell pointer, a count, a record's flags).
void MarkUnitSceneDescription(const UnitSettings* settings, UnitHeader& header) {
  const bool openToExterior = settings != nullptr && (settings->flags & kUnitOpenToExterior) != 0;
  UnitCell* exteriorCell = openToExterior && header.firstWord == 0 && header.cellCount != 0 ? header.cells.Get()[0].Get()
                                                                                             : nullptr;
  std::vector<uint32_t*> marked;
  for (uint32_t i = 0; i < header.cellCount; ++i) {
    UnitCell& cell = *header.cells.Get()[i];
    FindMarkedEntries(cell.entries.Get(), cell.entryCount, true, marked);
  }
  FindMarkedEntries(header.secondEntries.Get(), header.secondEntryCount, false, marked);
  if (exteriorCell != nullptr) exteriorCell->sceneFlags |= UnitCell::kLinkedWithExterior;
  for (uint32_t* flags : marked) *flags |= SceneCellEntry::kMarked;
}

}  // namespace zyn
