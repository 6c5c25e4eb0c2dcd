/*
 * Moves save files between the game's buffers and remote storage, one transfer at a time. Save,
 * Load and Delete check the slot and hand the work to StartTransfer, which returns while the
 * transfer runs; Update later notices the end, sets the state and applies a finished load. The
 * state set after a start tells Update what the transfer was for, so Update must keep being called
 * for a load to take effect. WinSave gives constant answers and stores nothing.
 */
#include "game/shell/save/SaveBackEnd.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/log/Log.h"
#include "game/shell/save/SaveLoad.h"
#include "game/shell/save/SaveServices.h"
#include "game/shell/save/SaveSystem.h"
#include "platform/store/RemoteStorage.h"

namespace zyn {
namespace {

const char* OperationName(uint8_t operation) {
  if (operation & kSaveTransferWrite) return "write";
  if (operation & kSaveTransferRead) return "read";
  return "delete";
}

// The slot information that travels with a game file.
SaveSlotInfo* SlotInfoOfFile(int32_t fileNumber) {
  return fileNumber == kLastCampSlot ? GetLastCampInfo() : GetSlotInfo(static_cast<uint32_t>(fileNumber));
}

}  // namespace

bool WinSave::GetSlotTitle(int32_t, char*, size_t) { return false; }
uint32_t WinSave::Save(int32_t, bool) { return 0; }
uint32_t WinSave::Load(int32_t) { return 1; }
uint32_t WinSave::Delete(int32_t) { return 1; }
bool WinSave::Exists(int32_t) { return false; }
void WinSave::Update(uint64_t) {}

SteamSave::~SteamSave() { WaitForTransfer(); }

void SteamSave::WaitForTransfer() {
  // Blocks until the running transfer ends, then drops it: a load that ends this way isn't
  // applied, as that happens in Update.
  if (!mTransfer.IsActive()) return;
  mTransfer.WaitAndFinish();
  mTransfer.Release();
}

bool SteamSave::GetSlotTitle(int32_t slot, char* buffer, size_t capacity) {
  int length;
  if (slot == kProfileSlot) {
    length = snprintf(buffer, capacity, "Profile and settings");
  } else if (slot >= 1 && slot <= 99) {
    length = snprintf(buffer, capacity, "Vallorn Autosave%d", slot);
  } else {
    return false;
  }
  // snprintf returns the length it needed, so a cut title is reported as a failure. "Vallorn
  // Autosave7" has 17 characters and needs a capacity of at least 18.
  return length > 0 && static_cast<size_t>(length) < capacity;
}

void SteamSave::LoadAll() {
  SaveLoad* saveLoad = GetSaveLoad();
  if (saveLoad == nullptr) {
    if (Exists(kProfileSlot)) Load(kProfileSlot);
    return;
  }
  // Through the queue, so the load waits its turn and a failure reaches the player.
  if (Exists(kProfileSlot)) saveLoad->QueueProfileLoad();
  saveLoad->QueueSlotChecks();
}

// Takes over bytes: a refusal frees them here, otherwise they go to the transfer, so callers must
// not touch them after the call.
bool SteamSave::StartTransfer(uint8_t operation, int32_t slot, uint8_t* bytes, uint32_t size) {
  char name[kSaveFileNameBytes];
  if (mTransfer.IsActive() || !GetSaveFileName(GetFileNumber(slot), name, sizeof(name))) {
    Log("Save storage: %s of slot %d refused%s", OperationName(operation), slot,
        mTransfer.IsActive() ? " while another transfer runs" : ": no such slot");
    free(bytes);
    // A refusal caused by a running transfer leaves the state alone. Overwriting kSaveStateLoading
    // would make Update skip applying that load.
    if (!mTransfer.IsActive()) mState = kSaveStateFailed;
    return false;
  }
  mCurrentSlot = slot;
  mTransfer.Begin(operation, name, slot, bytes, size);
  if (!mTransfer.Start(mStorage)) {
    Log("Save storage: %s", mTransfer.FailureReason());
    mTransfer.Finish();
    mTransfer.Release();
    mState = kSaveStateFailed;
    return false;
  }
  return true;
}

uint32_t SteamSave::Save(int32_t slot, bool) {
  // A slot that can't be written goes on as -1 with no bytes, which leaves the refusal and its log
  // line to StartTransfer.
  if (!IsWritableSlot(slot)) return StartTransfer(kSaveTransferWrite, -1, nullptr, 0);
  uint8_t* bytes;
  uint32_t size;
  if (slot == kProfileSlot) {
    size = kProfileBufferSize;
    bytes = static_cast<uint8_t*>(malloc(size));
    if (bytes != nullptr) memcpy(bytes, GetProfileBuffer(), size);
  } else {
    // The bytes are taken now, so the thread never reads what the game goes on changing.
    size = kGameFileBytes;
    bytes = static_cast<uint8_t*>(malloc(size));
    if (bytes != nullptr) {
      memcpy(bytes, &GetSavedRecord()->stored, kSavedStateStoredSize);
      // A game file is the stored record followed by its slot information; ApplyLoad reads it back
      // at the same offset.
      memcpy(bytes + kSavedStateStoredSize, SlotInfoOfFile(slot), sizeof(SaveSlotInfo));
    }
  }
  if (bytes == nullptr) {
    mState = kSaveStateFailed;
    return 0;
  }
  if (!StartTransfer(kSaveTransferWrite, slot, bytes, size)) return 0;
  // Set after the start succeeded, so a refused save can't disturb the state of the transfer
  // already running.
  mState = kSaveStateSaving;
  return 1;
}

uint32_t SteamSave::Load(int32_t slot) {
  const uint32_t size = slot == kProfileSlot ? kProfileBufferSize : kGameFileBytes;
  if (!StartTransfer(kSaveTransferRead, IsReadableSlot(slot) ? slot : -1, nullptr, size)) return 0;
  mState = kSaveStateLoading;
  return 1;
}

uint32_t SteamSave::Delete(int32_t slot) {
  // The profile may be written but not deleted through here.
  const bool deletable = IsWritableSlot(slot) && slot != kProfileSlot;
  if (!StartTransfer(kSaveTransferDelete, deletable ? slot : -1, nullptr, 0)) return 0;
  mState = kSaveStateDeleting;
  return 1;
}

bool SteamSave::Exists(int32_t slot) {
  char wanted[kSaveFileNameBytes];
  if (!GetExistsFileName(slot, wanted, sizeof(wanted))) return false;
  char name[platform::kMaxRemoteFileName + 1];
  const uint32_t count = mStorage->GetFileCount();
  for (uint32_t i = 0; i < count; ++i) {
    if (mStorage->GetFileNameAndSize(i, name, sizeof(name), nullptr) && strcmp(name, wanted) == 0) return true;
  }
  return false;
}

void SteamSave::Update(uint64_t) {
  if (!mTransfer.HasEnded()) return;
  // Kept before the state is overwritten, since it is what tells a load from a save or delete
  // below.
  const uint32_t before = mState;
  const bool succeeded = mTransfer.Finish();
  if (!succeeded) {
    Log("Save storage: %s of \"%s\" failed: %s", OperationName(mTransfer.Operation()), mTransfer.FileName(),
        mTransfer.FailureReason());
  }
  mState = succeeded ? kSaveStateIdle : kSaveStateFailed;
  if (before == kSaveStateLoading) {
    if (succeeded) {
      ApplyLoad(mTransfer.Slot());
    } else if (mTransfer.Slot() == kProfileSlot) {
      // A failed profile load has ended too, so the flag is set although no profile was taken.
      mProfileLoadEnded = true;
    }
  }
  // Comes last, because the log line and ApplyLoad still read the transfer's name, slot and
  // result.
  mTransfer.Release();
}

void SteamSave::ApplyLoad(int32_t slot) {
  const uint8_t* bytes = mTransfer.Result();
  if (slot == kProfileSlot) {
    memcpy(GetProfileBuffer(), bytes, kProfileBufferSize);
    GetSaveServices().TakeLoadedProfile(GetProfileBuffer(), kProfileBufferSize);
    mProfileLoadEnded = true;
  } else if (IsSlotCheck(slot)) {
    // A slot check takes just the slot information from the file's tail and leaves the saved
    // record untouched.
    memcpy(SlotInfoOfFile(GetFileNumber(slot)), bytes + kSavedStateStoredSize, sizeof(SaveSlotInfo));
  } else {
    // The record was checked whole on the transfer thread before it may replace anything.
    SavedState* saved = GetSavedRecord();
    memcpy(&saved->stored, bytes, kSavedStateStoredSize);
    // The mark lies outside the stored block, so the copy doesn't bring it; it is set from the
    // loaded size before the restore runs.
    saved->captureMark = saved->stored.usedBytes;
    RestoreSavedState(true, false);
  }
}

}  // namespace zyn
