#pragma once
// What a checkpoint of the running world holds: it takes one, as a save would, and logs
// its size and its entries, with the instance records by kind, so the log shows that a
// save holds the world.
//
//   zyn::LogCheckpointSummary();   // the benchmark's end, with the level still live

#include <cstdint>

#include "game/shell/save/SavedState.h"

namespace zyn {

/// Entries of a record by type, and the bytes they fill.
struct CheckpointCounts {
  uint32_t entries = 0;
  uint32_t bytes = 0;
  uint32_t byType[kSaveEntryTypeCount] = {};
};

/// Counts the entries of a record (free space is no entry).
CheckpointCounts CountCheckpointEntries(SavedState& record);
/// Takes a checkpoint and logs what it holds; logs that there is none without a save system.
void LogCheckpointSummary();

}  // namespace zyn
