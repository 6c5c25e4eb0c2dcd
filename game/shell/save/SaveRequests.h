#pragma once
// Save requests of gameplay and the waits for the save system.
//
//   zyn::RequestGameSave();        // gameplay: save the game at the end of this frame
//   zyn::RequestProfileSave(true); // gameplay: save the profile
//   zyn::ProcessPendingSaves();    // the in-game frame's save step, once per frame
//
// Gameplay never writes a file: a raised flag becomes a checkpoint (or the existing one)
// and a request in the save manager's queue at the next save step. Everything here runs
// on the main thread.

#include <cstdint>

namespace zyn {

/// Kinds of the save manager's requests.
enum class SaveRequestKind : uint32_t {
  None = 0,
  SaveGame = 1,
  SaveProfile = 2,
  LoadGame = 3,
  LoadProfile = 4,
  CheckSlot = 5,
  DeleteSlot = 10,
};

/// Milliseconds each wait step sleeps.
constexpr uint32_t kSaveWaitStepMs = 100;

/// A game save with a new checkpoint.
void RequestGameSave();
/// Offline and with no game save requested yet: a game save of the existing checkpoint.
void RequestSaveOfCheckpoint();
/// A profile save; a true flag sets its argument (a false one leaves it).
void RequestProfileSave(bool flag);
bool IsGameSaveRequested();
bool IsProfileSaveRequested();
/// Clears both request flags and the profile argument.
void ClearSaveRequests();

/// Turns raised flags into queued requests (once per frame); otherwise compacts the
/// working record for at most 5 ms.
void ProcessPendingSaves();
/// Writes the level data (player list, regions, objectives) into the saved record.
void PrepareGameSave();
/// Marks the profile buffer and has the profile manager write into it.
void SaveProfileNow(bool flag);
/// Clears the profile buffer and marks it.
void ResetProfileBuffer();

/// One wait step: sleep, pump the storage, update the save manager, step the sound.
/// With stopWhenInitialising, a storage still initialising after the sleep ends the
/// step early and it answers false.
bool SaveWaitStep(bool stopWhenInitialising);
/// Waits while a request of the kind is at the front of the queue; with
/// stopWhenInitialising the wait also ends when the storage is still initialising.
void WaitWhileFrontRequest(SaveRequestKind kind, bool stopWhenInitialising);
/// Waits while a game save (game) or a profile save (profile) is at the front.
void WaitForSaveSystemIdle(bool game, bool profile);

}  // namespace zyn
