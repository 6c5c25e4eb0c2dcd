#include "engine/world/UnitSceneMarks.h"

#include "engine/instance/units/UnitData.h"

namespace zyn {

namespace {

constexpr uint32_t kUnitOpenToExterior = 0x2;  // UnitSettings::flags

void MarkEntries(SceneCellEntry* entries, uint32_t count, bool inCell) {
  for (uint32_t i = 0; i < count; ++i) {
    const SceneObjectRecord& record = *entries[i].record.Get();
    const bool marked = (record.flags & SceneObjectRecord::kMarkedEntries) != 0 ||
                        (inCell && (record.cellBits & SceneObjectRecord::kMarkedCellEntries) != 0);
    if (marked) entries[i].flags |= SceneCellEntry::kMarked;
  }
}

}  // namespace

void MarkUnitSceneDescription(const UnitSettings* settings, UnitHeader& header) {
  const bool openToExterior = settings != nullptr && (settings->flags & kUnitOpenToExterior) != 0;
  if (openToExterior && header.firstWord == 0 && header.cellCount != 0) {
    header.cells.Get()[0]->sceneFlags |= UnitCell::kLinkedWithExterior;
  }
  for (uint32_t i = 0; i < header.cellCount; ++i) {
    UnitCell& cell = *header.cells.Get()[i];
    MarkEntries(cell.entries.Get(), cell.entryCount, true);
  }
  MarkEntries(header.secondEntries.Get(), header.secondEntryCount, false);
}

}  // namespace zyn
