#pragma once
// Level changes as the top-level states call them: loading the pending level, the level
// change of the next frame, the loading screen and the release of a game mode's data.
// The least form: the world loads any unit at once, so a pending level is live as soon
// as it is asked for, and the loading screen has nothing to show.
//
//   flow.pendingLevelChange = ...; flow.loadPending = 1;      // recorded by RequestLevelLoad
//   LoadLevel state: zyn::LoadPendingLevel();                // -> PlayGame
//   PlayGame state:  if (pending) zyn::RunLevelChange(true); else zyn::RunGameFrame(flow);

#include <cstdint>

namespace zyn {

/// Level change kinds of GameFlowState::pendingLevelChange.
constexpr uint8_t kLevelChangeNone = 0;
constexpr uint8_t kLevelChangeLoad = 2;
constexpr uint8_t kLevelChangeInPlace = 5;

/// Records a level load of `name` (ignored while a load is pending).
void RequestLevelLoad(const char* name, uint8_t kind, bool resetScripts);
/// Loads the pending level; from LoadLevel the game then plays.
void LoadPendingLevel();
/// Carries out the pending level change, when there is one: the game goes to LoadLevel.
void RunLevelChange(bool resetScripts);
/// The loading screen.
void BeginLoadingScreen();
void EndLoadingScreen();
/// One frame while waiting for a network game.
void RunLoadingFrame();
/// Preloads the player object (with the flag) or releases the preloaded one.
void PreloadPlayerObject(bool preload);
void ReleasePreloadedPlayerObject();
/// Releases the data of the game mode that was played.
void ReleaseGameModeData();
/// Gives freed memory back between levels.
void CompactGameMemory();

}  // namespace zyn
