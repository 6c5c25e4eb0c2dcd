#pragma once
// The persistent variables in the saved game: the store's three tables own save entries
// 8 (bool), 9 (int) and 10 (float), and sticky-value snapshots go to the saved record's
// pending script entries, replayed when a saved game is restored.
//
//   zyn::InstallPersistentVariableSaves();   // start-up, with the game's script layer

#include <cstdint>

namespace zyn {

void InstallPersistentVariableSaves();
/// Replays one pending script entry (a sticky-value snapshot).
void ReplayPersistentSnapshot(const uint8_t* entry);

}  // namespace zyn
