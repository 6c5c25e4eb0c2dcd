#pragma once
// The game's side of the process lifetime once start-up has a window and a device:
// RunMainLoop starts the game (StartGame, which sets up the object model and the
// game-wide managers in InitGame and picks the first top-level state), runs the frame
// loop until the shell update reports that the program ends, and ends the process
// through ExitGame.
//
//   return zyn::RunMainLoop(0);     // the start-up's last step; does not return on success
//
// One frame, in this order: the save-load queue, one task step, MainTracker::Update, the
// menu states, the user manager, queued movies, the object loader, the error manager,
// the notification and text-chat displays, quit handling, the shell update.

#include <cstdint>

namespace zyn {

/// The start-unit flag: 1 at load; StartGame fills a default level only while it is 0.
uint8_t GetStartUnitFlag();
void SetStartUnitFlag(uint8_t value);
/// Copies the shell's current unit name into the next level name.
void CopyCurrentUnitToNextLevel();

/// Starts the game; runs frames until the shell update says stop; ExitGame. Returns 0
/// only when the game could not start.
int RunMainLoop(uint32_t word);
/// Builds the game: object model, managers, first top-level state. Always true (a
/// missing input device ends the process inside it).
bool StartGame(uint32_t word);
/// Creates the game-wide managers and picks the first top-level state.
void InitGame(uint32_t word);
/// One frame of the main loop; false when the program ends.
bool RunMainLoopFrame();
/// The loop's quit handling: during a network session, a quit request of the shell
/// leaves the session once (not while a level loads or a game is awaited).
void HandleQuitRequest();
/// Game-flow clocks back to the start of a game.
void ResetGameFlowClocks();
/// A run ended by a termination signal exits with this plus the signal's number.
constexpr int kExitSignalBase = 128;
/// Logs, flushes and closes the log, and ends the process: with code 0, 1 when the
/// benchmark's results file failed, kExitSignalBase + the signal when SIGTERM or SIGINT
/// ended the run.
[[noreturn]] void ExitGame();
/// Forgets that quit handling ran (tests).
void ResetQuitHandling();

}  // namespace zyn
