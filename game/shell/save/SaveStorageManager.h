#pragma once
// The storage manager that the save manager talks to: starts saves, loads and deletes on
// the back end, mirrors its state, and keeps the file kinds and the menus' modes.
//
//   platform::RemoteStorage remote;
//   zyn::SaveStorageManager storage;
//   storage.Init(&remote);                   // back end created and ready: state 2
//   zyn::SetSaveStorage(&storage);
//   storage.SaveSlot(3, 0, true);            // the saved record into "save3.dat"
//   storage.Pump();                          // every frame and in every wait
//   if (storage.GetState() == zyn::kSaveStateFailed) storage.AcknowledgeState();

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "game/shell/save/SaveBackEnd.h"
#include "game/shell/save/SaveSlotInfo.h"

namespace zyn {

/// Kinds of SaveSlot and LoadSlot.
enum : uint32_t {
  kSaveKindGame = 0,
  kSaveKindProfile = 2,
};

constexpr uint32_t kMaxSaveFileKinds = 10;

/// Events of the storage's activity callback: (event, flag).
enum : int32_t {
  /// A save, load or delete started; the flag is the state it put the storage in.
  kSaveStorageEventStarted = 1,
  /// The running transfer ended; the flag is 1 when it succeeded, 0 when it failed.
  kSaveStorageEventEnded = 2,
};

/// One registered kind of file (for the menus): key, name pattern, extension, slots.
struct SaveFileKind {
  int32_t key = -1;  // -1: free
  const char* pattern = nullptr;
  const char* extension = nullptr;
  uint32_t slotCount = 0;
  uint32_t sizeBytes = 0;
  uint8_t flag = 1;
  Array<SaveSlotInfo> slots;
};

class SaveStorageManager {
 public:
  using Callback = void (*)(uintptr_t user);
  /// Told of the storage's activity (see the events above); main thread.
  using ActivityCallback = void (*)(int32_t event, int32_t flag);

  SaveStorageManager() = default;
  ~SaveStorageManager();
  SaveStorageManager(const SaveStorageManager&) = delete;
  SaveStorageManager& operator=(const SaveStorageManager&) = delete;

  /// Creates (once) and initialises the back end over the remote storage.
  void Init(platform::RemoteStorage* storage);
  /// Kind 0 saves the game into the slot (stamping the date, and the slot when flag is
  /// set), kind 2 the profile; other kinds do nothing.
  void SaveSlot(int32_t slot, uint32_t kind, bool flag);
  /// Kind 0 loads the slot (or checks it, 101..199 and 202), kind 2 the profile.
  void LoadSlot(int32_t slot, uint32_t kind);
  bool Exists(int32_t slot);
  bool ProfileExists() { return Exists(0); }
  void DeleteSlot(int32_t slot);
  /// Mirrors the back end's state and answers it.
  uint32_t GetState();
  /// Back to idle (2) after a failure was handled.
  void AcknowledgeState();
  /// Moves the back end on (every frame and in every wait).
  void Pump();

  /// Modes of the menus: 1 and 3 stored; 4 and 6 stored and callback B; 5 stored and
  /// callback A; any other value only answers whether it is the stored mode.
  bool SetMode(uint32_t mode);
  void ResetMode();
  uint32_t GetMode() const { return mMode; }
  void SetModeCallbacks(Callback a, uintptr_t userA, Callback b, uintptr_t userB);
  void SetCompletionCallback(Callback fn) { mCompletion = fn; }
  /// The one activity callback of every storage (null: none); kept across Init, so the menus
  /// may install it before the storage exists.
  static void SetActivityCallback(ActivityCallback callback);

  /// Registers a file kind, replacing one of the same key, pattern or extension
  /// (case-insensitive); false when the table is full.
  bool RegisterFileKind(int32_t key, const char* pattern, const char* extension, uint32_t slotCount,
                        uint32_t sizeBytes, uint8_t flag);
  int32_t GetFileKindCount() const { return mFileKindCount; }
  const SaveFileKind& GetFileKind(uint32_t index) const { return mFileKinds[index]; }

  /// True while the back end's transfer has not been finished by Pump.
  bool IsTransferRunning() const { return mBackEnd != nullptr && mBackEnd->IsTransferActive(); }
  bool HasProfileLoadEnded() const;
  void ClearProfileLoadEnded();
  bool IsProfileCorrupted() const { return mProfileCorrupted; }
  void SetProfileCorrupted(bool corrupted) { mProfileCorrupted = corrupted; }
  uint64_t GetStartTimeMs() const { return mStartTimeMs; }
  SteamSave* GetBackEnd() { return mBackEnd; }

 private:
  /// Reports a transfer that the back end just started.
  void ReportStarted();

  uint64_t mStartTimeMs = 0;
  uint32_t mState = 0;
  uint32_t mMode = 1;
  Callback mCompletion = nullptr;
  bool mProfileCorrupted = false;
  Callback mModeCallbackA = nullptr;
  uintptr_t mModeUserA = 0;
  Callback mModeCallbackB = nullptr;
  uintptr_t mModeUserB = 0;
  SaveFileKind mFileKinds[kMaxSaveFileKinds];
  int32_t mFileKindCount = -1;
  SteamSave* mBackEnd = nullptr;
};

/// The one storage manager (null before game initialisation).
SaveStorageManager* GetSaveStorage();
void SetSaveStorage(SaveStorageManager* storage);

}  // namespace zyn
