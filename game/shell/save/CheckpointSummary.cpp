/*
 * Takes a checkpoint, then walks the saved record entry by entry and logs totals by entry type.
 * The count is a separate step, so it also works on a record that was captured earlier.
 */
#include "game/shell/save/CheckpointSummary.h"

#include "engine/core/log/Log.h"
#include "game/shell/save/SaveSystem.h"

namespace zyn {

CheckpointCounts CountCheckpointEntries(SavedState& record) {
  CheckpointCounts counts;
  for (uint8_t* entry = record.NextEntry(nullptr); entry != nullptr; entry = record.NextEntry(entry)) {
    const uint32_t type = GetSaveEntryType(entry);
    if (type == kSaveEntryFree) continue;
    ++counts.entries;
    counts.bytes += GetSaveEntryBytes(entry);
    // A type past the table still counts in entries and bytes, so the byType figures may add up to
    // less than entries.
    if (type < kSaveEntryTypeCount) ++counts.byType[type];
  }
  return counts;
}

void LogCheckpointSummary() {
  // Both records must exist, since the saved one is dereferenced below.
  if (GetWorkingRecord() == nullptr || GetSavedRecord() == nullptr) {
    Log("Checkpoint: no save system");
    return;
  }
  TakeCheckpoint(false);
  const CheckpointCounts counts = CountCheckpointEntries(*GetSavedRecord());
  Log("Checkpoint: %u entries in %u bytes: %u instance state, %u moved and %u placed instance records, %u path "
      "records, %u unit entries",
      counts.entries, counts.bytes, counts.byType[kSaveEntryInstanceState], counts.byType[kSaveEntryMovedInstance],
      counts.byType[kSaveEntryPlacedInstance], counts.byType[kSaveEntrySplineState],
      counts.byType[kSaveEntryLoadedUnit] + counts.byType[kSaveEntryUnitList] + counts.byType[kSaveEntryUnitCallbacks]);
}

}  // namespace zyn
