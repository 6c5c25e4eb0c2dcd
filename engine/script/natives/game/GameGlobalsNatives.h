#pragma once
// The game-globals object's natives and its level-start event: the start-unit name as it was
// when the level started (kept here), the two-entry level-name history and the global copy
// of the difficulty.
//
//   zyn::OnLevelLoadedAndStarted();   // the end of a level load: raises the event

#include <cstdint>

namespace zyn {

/// Bytes of a level-name history entry and of the level-start unit name.
inline constexpr uint32_t kLevelNameBytes = 256;

/// Keeps the start-unit name of the level now started and raises the game-globals object's
/// level-started event.
void OnLevelLoadedAndStarted();
/// The start-unit name as it was when the current level started.
const char* LevelStartUnitName();
/// The two entries of the level-name history.
const char* LevelNameHistory(uint32_t entry);
/// The difficulty last set through the natives.
int32_t GlobalDifficulty();
/// Clears the history, the level-start name and the difficulty copy (between tests).
void ResetGameGlobalsState();

}  // namespace zyn
