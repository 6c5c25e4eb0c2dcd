#pragma once
// The save manager: a queue of save, load, slot-check and delete requests that it hands
// one at a time to the storage, watching the storage's state each frame.
//
//   zyn::SaveLoad saveLoad;
//   zyn::SetSaveLoad(&saveLoad);
//   saveLoad.RegisterFileKinds();
//   saveLoad.QueueProfileLoad();
//   saveLoad.Update();                // first in every frame
//
// Every failure reaches the player: a failed load or slot check as the corrupted
// messages, a failed save or delete as a failure message, all of them logged.

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "game/shell/save/SaveRequests.h"

namespace zyn {

/// Message keys shown to the player.
constexpr const char* kSaveGameCorruptedMessage = "Error_Save_Game_Corrupted";
constexpr const char* kSaveProfileCorruptedPrompt = "Error_Save_Profile_Corrupted";
constexpr const char* kSaveGameFailedMessage = "Error_Save_Game_Failed";
constexpr const char* kSaveProfileFailedMessage = "Error_Save_Profile_Failed";
constexpr const char* kSaveDeleteFailedMessage = "Error_Save_Delete_Failed";

struct SaveRequest {
  SaveRequestKind kind;
  int32_t argument;
  bool flag;
};

class SaveLoad {
 public:
  SaveLoad() = default;
  ~SaveLoad();
  SaveLoad(const SaveLoad&) = delete;
  SaveLoad& operator=(const SaveLoad&) = delete;

  /// Registers the save, screenshot and profile file kinds with the storage.
  void RegisterFileKinds();
  /// Empties the queue, clears the flags, acknowledges the storage, clears the requests.
  void Reset();
  /// Lets saves be queued again.
  void UnblockSaves() { mSavesBlocked = false; }
  void BlockSaves() { mSavesBlocked = true; }
  bool AreSavesBlocked() const { return mSavesBlocked; }
  /// The index the menus use for a slot: slot - 1 (0 for slot 0).
  static int32_t NoteSlot(int32_t slot) { return slot > 0 ? slot - 1 : 0; }

  void QueueGameSave(bool flag);
  void QueueProfileSave();
  void QueueGameLoad(int32_t slot);
  void QueueProfileLoad();
  /// Queues a check of every existing game slot and of the last camp.
  void QueueSlotChecks();
  /// Queues deleting a game slot (1..99).
  void QueueSlotDelete(int32_t slot);
  /// Queues a request as it is; for the storage's own callers and tests.
  void QueueRequest(SaveRequestKind kind, int32_t argument, bool flag);

  bool IsGameSaveQueued() const { return GetCurrentRequestKind() == SaveRequestKind::SaveGame; }
  bool IsProfileSaveQueued() const { return GetCurrentRequestKind() == SaveRequestKind::SaveProfile; }
  /// The kind of the front request; None when the queue is empty.
  SaveRequestKind GetCurrentRequestKind() const;
  uint32_t GetQueuedCount() const { return mQueue.Count(); }
  bool HasGameLoadFailed() const { return mGameLoadFailed; }
  bool HasProfileError() const { return mProfileError; }

  /// Watches the storage and starts the next request (first in every frame).
  void Update();
  /// The player's answer to the profile-error question: no quits, yes starts a new profile.
  void AnswerProfileError(bool yes);

 private:
  void ReportFailure(const SaveRequest& request);
  void StartRequest(const SaveRequest& request);

  bool mRequestInProgress = false;
  bool mSavesBlocked = false;
  bool mGameLoadFailed = false;
  bool mProfileError = false;
  Array<SaveRequest> mQueue;
};

/// The one save manager (null before game initialisation).
SaveLoad* GetSaveLoad();
void SetSaveLoad(SaveLoad* saveLoad);

}  // namespace zyn
