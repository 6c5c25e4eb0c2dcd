#pragma once
// The persistent variables in the saved game: the store's three tables own save entries
// 8 (bool), 9 (int) and 10 (float), and sticky-value snapshots go to the saved record's
// pending script entries, replayed when a saved game is restored.
//
//   zyn::InstallPersistentVariableSaves();   // start-up, with the game's script layer

#include <cstdint>

namespace zyn {

class PersistentSnapshotList;
class SaveEntryOwner;

/// Registers the owner of entries 8-10 and installs the snapshot list.
void InstallPersistentVariableSaves();
/// The owner of the three entries, and the snapshot list of pending script entries.
SaveEntryOwner& PersistentVariableSaveOwner();
PersistentSnapshotList& PendingScriptSnapshotList();
/// Replays one pending script entry (a sticky-value snapshot).
void ReplayPersistentSnapshot(const uint8_t* entry);

}  // namespace zyn
