/*
 * Queues save requests and feeds them one at a time to the storage. The front request stays in the
 * queue while the storage works on it, and mRequestInProgress marks it as started. Update, called
 * each frame, reads the storage's state: a failure is reported first, and a later idle state
 * removes the request and starts the next one. Whether a save or delete is allowed is decided when
 * it is queued, so blocking saves does not stop requests already waiting.
 */
#include "game/shell/save/SaveLoad.h"

#include "engine/core/log/Log.h"
#include "game/shell/save/SaveFiles.h"
#include "game/shell/save/SaveServices.h"
#include "game/shell/save/SaveStorageManager.h"
#include "game/shell/save/SaveSystem.h"

namespace zyn {
namespace {

SaveLoad* gSaveLoad = nullptr;

bool IsKnownKind(SaveRequestKind kind) {
  switch (kind) {
    case SaveRequestKind::SaveGame:
    case SaveRequestKind::SaveProfile:
    case SaveRequestKind::LoadGame:
    case SaveRequestKind::LoadProfile:
    case SaveRequestKind::CheckSlot:
    case SaveRequestKind::DeleteSlot:
      return true;
    case SaveRequestKind::None:
      break;
  }
  return false;
}

}  // namespace

SaveLoad* GetSaveLoad() { return gSaveLoad; }
void SetSaveLoad(SaveLoad* saveLoad) { gSaveLoad = saveLoad; }

SaveLoad::~SaveLoad() {
  // Another manager may have been registered since; only this one's own registration is withdrawn.
  if (gSaveLoad == this) gSaveLoad = nullptr;
}

void SaveLoad::RegisterFileKinds() {
  SaveStorageManager* storage = GetSaveStorage();
  if (storage == nullptr) return;
  storage->RegisterFileKind(0, "savegame%02d", ".sav", 10, 0x140000, 1);
  storage->RegisterFileKind(1, "Screenshot%03d", ".ss", 100, 0x80000, 0);
  storage->RegisterFileKind(2, "profile", ".pro", 1, 0, 1);
}

void SaveLoad::Reset() {
  mQueue.Resize(0);
  // Must be cleared together with the queue: Update reads mQueue[0] without an emptiness check
  // while this is set.
  mRequestInProgress = false;
  mSavesBlocked = false;
  if (SaveStorageManager* storage = GetSaveStorage()) storage->AcknowledgeState();
  // Also drops flags raised by gameplay, which the next save step would otherwise turn into new
  // requests.
  ClearSaveRequests();
}

void SaveLoad::QueueRequest(SaveRequestKind kind, int32_t argument, bool flag) {
  mQueue.PushBack(SaveRequest{kind, argument, flag});
}

void SaveLoad::QueueGameSave(bool flag) {
  SaveServices& services = GetSaveServices();
  if (services.IsReplayingChapter() || mSavesBlocked || services.IsBenchmarkActive()) return;
  // The slot is fixed here, so a later change of the current profile slot does not redirect a save
  // that is already queued.
  QueueRequest(SaveRequestKind::SaveGame, static_cast<int32_t>(services.GetCurrentProfileSlot()), flag);
}

void SaveLoad::QueueProfileSave() {
  SaveStorageManager* storage = GetSaveStorage();
  if (GetSaveServices().IsReplayingChapter() || mSavesBlocked) return;
  // While the profile is marked corrupted its file is not overwritten; AnswerProfileError lifts
  // the mark once the player accepts a new profile.
  if (storage != nullptr && storage->IsProfileCorrupted()) return;
  QueueRequest(SaveRequestKind::SaveProfile, 0, false);
}

void SaveLoad::QueueGameLoad(int32_t slot) { QueueRequest(SaveRequestKind::LoadGame, slot, false); }

void SaveLoad::QueueProfileLoad() {
  if (SaveStorageManager* storage = GetSaveStorage()) {
    // Both marks are cleared before the load is queued, so what they show afterwards does not stem
    // from an earlier load.
    storage->SetProfileCorrupted(false);
    storage->ClearProfileLoadEnded();
  }
  QueueRequest(SaveRequestKind::LoadProfile, 0, false);
}

void SaveLoad::QueueSlotChecks() {
  SaveStorageManager* storage = GetSaveStorage();
  bool queued = false;
  for (uint32_t slot = 1; slot <= kMaxGameSlot; ++slot) {
    // Cleared even when no file exists, so the info of a slot whose file is gone does not linger.
    GetSlotInfo(slot)->Clear();
    if (storage != nullptr && storage->Exists(static_cast<int32_t>(slot))) {
      // Exists is asked with the plain slot, but the request carries the check number: slot 7 is
      // queued as 107, which makes the load read only the info.
      QueueRequest(SaveRequestKind::CheckSlot, kSlotCheckBase + static_cast<int32_t>(slot), false);
      queued = true;
    }
  }
  if (storage != nullptr && storage->Exists(kLastCampSlot)) {
    QueueRequest(SaveRequestKind::CheckSlot, kLastCampCheckSlot, false);
    queued = true;
  }
  // Update announces the end of the checks only after removing one, so with nothing queued the
  // announcement has to come from here.
  if (!queued) GetSaveServices().NotifySlotChecksDone();
}

void SaveLoad::QueueSlotDelete(int32_t slot) {
  if (GetSaveServices().IsReplayingChapter() || mSavesBlocked) return;
  // Keeps the profile (0) and the last camp (201) from being deleted through this queue.
  if (slot < 1 || slot > static_cast<int32_t>(kMaxGameSlot)) {
    Log("Save manager: slot %d cannot be deleted", slot);
    return;
  }
  QueueRequest(SaveRequestKind::DeleteSlot, slot, false);
}

// Also answers for a request the storage is still working on, since that one stays at the front;
// the wait loops rely on this.
SaveRequestKind SaveLoad::GetCurrentRequestKind() const {
  return mQueue.IsEmpty() ? SaveRequestKind::None : mQueue[0].kind;
}

void SaveLoad::ReportFailure(const SaveRequest& request) {
  SaveServices& services = GetSaveServices();
  Log("Save manager: request %u for slot %d failed", static_cast<uint32_t>(request.kind), request.argument);
  switch (request.kind) {
    case SaveRequestKind::SaveGame:
      services.ShowMessage(kSaveGameFailedMessage);
      break;
    case SaveRequestKind::SaveProfile:
      services.ShowMessage(kSaveProfileFailedMessage);
      break;
    case SaveRequestKind::LoadGame:
      // Stays set until StartRequest begins the next game load.
      mGameLoadFailed = true;
      services.ShowMessage(kSaveGameCorruptedMessage);
      break;
    case SaveRequestKind::LoadProfile:
      // From here on QueueProfileSave refuses, until the player answers the prompt or another
      // profile load is queued.
      if (SaveStorageManager* storage = GetSaveStorage()) storage->SetProfileCorrupted(true);
      mProfileError = true;
      services.ShowProfileErrorPrompt(kSaveProfileCorruptedPrompt);
      break;
    case SaveRequestKind::CheckSlot:
      // A failed check of the last camp marks nothing that is kept.
      if (request.argument > kSlotCheckBase && request.argument < kSlotCheckBase + 100) {
        GetSlotInfo(static_cast<uint32_t>(request.argument - kSlotCheckBase))->corrupted = 1;
      }
      break;
    case SaveRequestKind::DeleteSlot:
      services.ShowMessage(kSaveDeleteFailedMessage);
      break;
    default:
      break;
  }
}

// Expects a storage to exist; Update has checked that before calling. The outcome is not returned
// but shows up later in the storage's state.
void SaveLoad::StartRequest(const SaveRequest& request) {
  SaveStorageManager& storage = *GetSaveStorage();
  switch (request.kind) {
    case SaveRequestKind::SaveGame:
      storage.SaveSlot(request.argument, kSaveKindGame, request.flag);
      break;
    case SaveRequestKind::SaveProfile:
      storage.SaveSlot(0, kSaveKindProfile, true);
      break;
    case SaveRequestKind::LoadGame:
      mGameLoadFailed = false;
      storage.LoadSlot(request.argument, kSaveKindGame);
      break;
    case SaveRequestKind::LoadProfile:
      storage.LoadSlot(0, kSaveKindProfile);
      break;
    case SaveRequestKind::CheckSlot:
      // A check is an ordinary game load whose slot number, 101 to 199 or 202, limits it to the
      // info.
      storage.LoadSlot(request.argument, kSaveKindGame);
      break;
    case SaveRequestKind::DeleteSlot:
      storage.DeleteSlot(request.argument);
      break;
    default:
      break;
  }
}

void SaveLoad::Update() {
  SaveStorageManager* storage = GetSaveStorage();
  if (storage == nullptr) return;
  const uint32_t state = storage->GetState();
  if (state == kSaveStateFailed) {
    storage->AcknowledgeState();
    // The failed request stays at the front until the next idle state removes it.
    if (!mQueue.IsEmpty()) ReportFailure(mQueue[0]);
    return;
  }
  // Anything but idle with no transfer running means the front request is not finished yet, so the
  // queue is left alone.
  if (state != kSaveStateIdle || storage->IsTransferRunning()) return;
  if (mRequestInProgress) {
    const SaveRequestKind finished = mQueue[0].kind;
    mQueue.EraseAt(0);
    mRequestInProgress = false;
    if (finished != SaveRequestKind::CheckSlot) {
      GetSaveServices().NotifySaveOperationDone();
    } else if (GetCurrentRequestKind() != SaveRequestKind::CheckSlot) {
      GetSaveServices().NotifySlotChecksDone();
    }
  }
  while (!mQueue.IsEmpty()) {
    // Copied, so the request stays valid if the array changes during the storage call.
    const SaveRequest request = mQueue[0];
    if (!IsKnownKind(request.kind)) {  // dropped without a storage call
      Log("Save manager: request of kind %u dropped", static_cast<uint32_t>(request.kind));
      mQueue.EraseAt(0);
      continue;
    }
    // Set before the storage is called, so a request that ends or fails at once is still removed
    // by a later idle Update.
    mRequestInProgress = true;
    StartRequest(request);
    return;
  }
}

void SaveLoad::AnswerProfileError(bool yes) {
  SaveServices& services = GetSaveServices();
  if (!yes) {
    services.RequestQuitNow();
    return;
  }
  services.ResetCurrentProfile();
  // Has to happen before the save step handles the request raised below, because QueueProfileSave
  // drops it while the mark is set.
  if (SaveStorageManager* storage = GetSaveStorage()) storage->SetProfileCorrupted(false);
  mProfileError = false;
  RequestProfileSave(true);
}

}  // namespace zyn
