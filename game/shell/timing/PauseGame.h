#pragma once
// The world's paused state: PauseGame stops the world, the sound, the scripts and the
// game clock (paused timing) and holds every lower time-scale channel off; ResumeGame
// undoes it. The pause manager's changes reach the game through OnPauseManagerEvent,
// the game's listener on it.
//
//   zyn::GetPauseManager()->AddListener(&zyn::GetGamePauseListener());  // object-model set-up
//   zyn::PauseGame(false, 0);     // opens the pause popup
//   zyn::ResumeGame(0);

#include <cstdint>

#include "engine/core/callbacks/Callback.h"

namespace zyn {

/// Pauses the world; unless keepMenuClosed, opens the pause popup.
void PauseGame(bool keepMenuClosed, uint32_t soundArgument);
/// Resumes the world.
void ResumeGame(uint32_t soundArgument);
/// The game's answer to a pause-manager event code.
void OnPauseManagerEvent(unsigned int code);
/// The one listener object handed to the pause manager; it calls OnPauseManagerEvent.
CallbackStatic1P<void, unsigned int>& GetGamePauseListener();

}  // namespace zyn
