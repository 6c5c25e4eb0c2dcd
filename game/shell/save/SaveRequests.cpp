/*
 * Collects gameplay's save wishes as flags and turns them into queued requests once per frame.
 * ProcessPendingSaves waits for an earlier save of the same kind, fills the saved record or the
 * profile buffer, and only then queues the write. The waits drive the storage and the save manager
 * themselves, because the main thread is blocked and no frame would do it.
 */
#include "game/shell/save/SaveRequests.h"

#include <cstring>

#include "engine/core/log/Log.h"
#include "game/shell/save/CampaignProgress.h"
#include "game/shell/save/SaveBackEnd.h"
#include "game/shell/save/SaveBytes.h"
#include "game/shell/save/SaveLoad.h"
#include "game/shell/save/SaveServices.h"
#include "game/shell/save/SaveStorageManager.h"
#include "game/shell/save/SaveSystem.h"

namespace zyn {
namespace {

struct SaveRequestFlags {
  bool gameSave;
  bool useExistingCheckpoint;
  bool profileSave;
  // Sticky: once a request has set it, later requests with false leave it set until the save step.
  bool profileArgument;
};

SaveRequestFlags gRequests;

// The per-frame compaction budget of the working record.
constexpr uint64_t kFrameCompactionMicroseconds = 5000;

}  // namespace

void RequestGameSave() {
  gRequests.gameSave = true;
  // A new checkpoint wins over an earlier request that would have reused the existing one.
  gRequests.useExistingCheckpoint = false;
}

void RequestSaveOfCheckpoint() {
  // Never weakens a pending request: one that takes a new checkpoint stays as it is.
  if (gRequests.gameSave || !GetSaveServices().IsOffline()) return;
  gRequests.gameSave = true;
  gRequests.useExistingCheckpoint = true;
}

void RequestProfileSave(bool flag) {
  gRequests.profileSave = true;
  if (flag) gRequests.profileArgument = true;
}

bool IsGameSaveRequested() { return gRequests.gameSave; }
bool IsProfileSaveRequested() { return gRequests.profileSave; }
void ClearSaveRequests() { gRequests = SaveRequestFlags{}; }

bool SaveWaitStep(bool stopWhenInitialising) {
  SaveServices& services = GetSaveServices();
  SaveStorageManager* storage = GetSaveStorage();
  services.SleepMs(kSaveWaitStepMs);
  if (storage != nullptr) {
    if (stopWhenInitialising && storage->GetState() == kSaveStateInitialising) return false;
    // Pumped before the manager updates, so a transfer that finishes here can leave the queue in
    // the same step.
    storage->Pump();
  }
  if (SaveLoad* saveLoad = GetSaveLoad()) saveLoad->Update();
  services.UpdateSoundStreams();
  return true;
}

void WaitWhileFrontRequest(SaveRequestKind kind, bool stopWhenInitialising) {
  SaveLoad* saveLoad = GetSaveLoad();
  // Without a storage nothing would ever leave the queue.
  if (saveLoad == nullptr || GetSaveStorage() == nullptr) return;
  // Only the front counts: two game saves in a row are both waited for, but one queued behind a
  // load is not.
  while (saveLoad->GetCurrentRequestKind() == kind) {
    if (!SaveWaitStep(stopWhenInitialising)) return;
  }
}

void WaitForSaveSystemIdle(bool game, bool profile) {
  SaveLoad* saveLoad = GetSaveLoad();
  if (saveLoad == nullptr || GetSaveStorage() == nullptr) return;
  while ((game && saveLoad->IsGameSaveQueued()) || (profile && saveLoad->IsProfileSaveQueued())) {
    if (!SaveWaitStep(true)) return;
  }
}

void ProcessPendingSaves() {
  SaveLoad* saveLoad = GetSaveLoad();
  if (gRequests.gameSave) {
    // Comes before the checkpoint and the level data, so a save at the front is done with the
    // record before it changes.
    WaitWhileFrontRequest(SaveRequestKind::SaveGame, false);
    if (!gRequests.useExistingCheckpoint) TakeCheckpoint(false);
    PrepareGameSave();
    // Lowered before queueing, so a save that QueueGameSave refuses is dropped and not tried again
    // next frame.
    gRequests.gameSave = false;
    gRequests.useExistingCheckpoint = false;
    if (saveLoad != nullptr) saveLoad->QueueGameSave(true);
  } else if (SavedState* working = GetWorkingRecord()) {  // none before the save system starts
    working->Compact(kFrameCompactionMicroseconds);
  }
  if (gRequests.profileSave) {
    WaitWhileFrontRequest(SaveRequestKind::SaveProfile, false);
    SaveProfileNow(gRequests.profileArgument);
    gRequests.profileSave = false;
    gRequests.profileArgument = false;
    if (saveLoad != nullptr) saveLoad->QueueProfileSave();
  }
}

void PrepareGameSave() {
  // Returns at once when ProcessPendingSaves has already waited; it matters for direct callers.
  // Unlike that wait, it gives up while the storage is initialising.
  WaitWhileFrontRequest(SaveRequestKind::SaveGame, true);
  SaveServices& services = GetSaveServices();
  if (services.IsOffline() && !services.IsBenchmarkActive()) FillSlotInfo();
  SavedStateRecord& record = GetSavedRecord()->stored;
  record.levelDataValid = 1;
  services.WriteLevelData(record);
  // The level data holds the campaign's progress: this save carries what was marked changed.
  TakeCampaignProgressChanged();
  if (record.objectiveCount > kMaxSavedObjectiveRecords) {
    Log("Saved state: %u objective records written, only %u kept", record.objectiveCount, kMaxSavedObjectiveRecords);
    record.objectiveCount = kMaxSavedObjectiveRecords;
  }
}

// Fills the buffer only; nothing reaches the storage until QueueProfileSave is called.
void SaveProfileNow(bool flag) {
  WaitWhileFrontRequest(SaveRequestKind::SaveProfile, true);
  uint8_t* profile = GetProfileBuffer();
  StoreSaveU32(profile, kProfileMarkerOffset, kSavedStateMarker);
  GetSaveServices().WriteProfileToBuffer(profile, kProfileBufferSize, flag);
}

void ResetProfileBuffer() {
  WaitWhileFrontRequest(SaveRequestKind::SaveProfile, true);
  uint8_t* profile = GetProfileBuffer();
  memset(profile, 0, kProfileBufferSize);
  // Stored after the memset, which wipes the marker along with the rest.
  StoreSaveU32(profile, kProfileMarkerOffset, kSavedStateMarker);
}

}  // namespace zyn
