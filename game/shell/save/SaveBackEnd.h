#pragma once
// The storage back ends behind the save storage manager.
//
//   WinSave   keeps nothing: saves answer 0, loads and deletes 1, nothing exists.
//   SteamSave keeps the save files in the store's remote storage; each save, load or
//             delete runs as one transfer on its own thread, and Update (every frame)
//             turns a finished transfer into the state idle (2) or failed (9) and
//             applies a finished load.
//
//   SteamSave backEnd(&remoteStorage);
//   backEnd.Init();                   // state 2
//   backEnd.Save(3, true);            // state 4 while the thread writes "save3.dat"
//   backEnd.Update(zyn::GetTimeMs()); // each frame: 2 or 9 once the thread has ended

#include <cstddef>
#include <cstdint>

#include "game/shell/save/SaveTransfer.h"

namespace platform {
class RemoteStorage;
}

namespace zyn {

/// States of the storage.
enum : uint32_t {
  kSaveStateInitialising = 1,
  kSaveStateIdle = 2,
  kSaveStateSaving = 4,
  kSaveStateLoading = 5,
  kSaveStateFailed = 9,
  kSaveStateDeleting = 11,
};

class WinSave {
 public:
  virtual ~WinSave() = default;
  virtual void Init() { mState = kSaveStateIdle; }
  /// Writes the slot's title into buffer; false when the slot has none.
  virtual bool GetSlotTitle(int32_t slot, char* buffer, size_t capacity);
  /// Queues the profile's load when it exists, then the slot checks.
  virtual void LoadAll() {}
  virtual uint32_t Save(int32_t slot, bool flag);
  virtual uint32_t Load(int32_t slot);
  virtual uint32_t Delete(int32_t slot);
  /// True when a stored file has the slot's file name.
  virtual bool Exists(int32_t slot);
  /// Moves finished work on (each frame).
  virtual void Update(uint64_t nowMs);

  uint32_t GetState() const { return mState; }
  void SetState(uint32_t state) { mState = state; }

 protected:
  uint32_t mState = 0;
};

class SteamSave : public WinSave {
 public:
  explicit SteamSave(platform::RemoteStorage* storage) : mStorage(storage) {}
  ~SteamSave() override;  // waits for a running transfer

  bool GetSlotTitle(int32_t slot, char* buffer, size_t capacity) override;
  void LoadAll() override;
  /// Starts writing the saved record (slots 1..99, 201) or the profile (slot 0);
  /// answers 1 when started. Any other slot is refused: state 9.
  uint32_t Save(int32_t slot, bool flag) override;
  /// Starts reading a slot (also the checks 101..199 and 202); 1 when started.
  uint32_t Load(int32_t slot) override;
  /// Starts deleting a game slot (1..99, 201); 1 when started.
  uint32_t Delete(int32_t slot) override;
  bool Exists(int32_t slot) override;
  void Update(uint64_t nowMs) override;

  /// Set when a profile load ends, whether it succeeded or failed.
  bool HasProfileLoadEnded() const { return mProfileLoadEnded; }
  void ClearProfileLoadEnded() { mProfileLoadEnded = false; }
  int32_t GetCurrentSlot() const { return mCurrentSlot; }
  /// True while a transfer has not been finished by Update.
  bool IsTransferActive() const { return mTransfer.IsActive(); }
  /// Waits for a running transfer and finishes it (at shutdown).
  void WaitForTransfer();

 private:
  bool StartTransfer(uint8_t operation, int32_t slot, uint8_t* bytes, uint32_t size);
  void ApplyLoad(int32_t slot);

  platform::RemoteStorage* mStorage;
  SaveTransfer mTransfer;
  int32_t mCurrentSlot = -1;
  bool mProfileLoadEnded = false;
};

}  // namespace zyn
