#pragma once
// Small steps the level-change code shares: the pause hold it owns, sleeping between
// loading frames, the section loader's step, file-system syncs, black frames, settled
// full collections and player 0's instance. Internal to game/shell/level.

#include <cstdint>

#include "engine/core/callbacks/Callback.h"

namespace zyn {

class Instance;

/// The level change's own pause hold (a requester object the pause manager can name).
CallbackBase1P<void, unsigned int>* LevelPauseHold();
void AddLevelPauseHold();
void RemoveLevelPauseHold();

/// Sleeps one millisecond through the shell's platform.
void SleepBetweenLoadingFrames();
/// Waits for every outstanding read of the file system.
void SyncFileSystem();
/// Draws the world's four stand-alone frames cleared to black.
void DrawBlackFrames();
/// Full script collections until the collector's object count stops changing.
void CollectGarbageUntilSettled();
/// Player 0's instance, or null.
Instance* PlayerZeroInstance();
/// The menu states all left (pending 254) and the manager updated.
void ExitAllMenuStates();
/// Adds a notification (kind 2) with the menu manager's text of `key`.
void NotifyWithMenuText(const char* key);
/// Draws loading frames until nothing is pending, every streaming focus point's unit is
/// loaded and the render device is ready, or the shell stops.
void WaitForStreamingAndDevice();

}  // namespace zyn
