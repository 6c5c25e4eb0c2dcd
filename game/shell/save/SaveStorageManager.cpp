/*
 * Passes saves, loads and deletes on to the back end and tells the activity callback when one
 * starts and ends. Starting a transfer only sets it going: Pump has to be called repeatedly to
 * move it on, and GetState then shows how it stands. Init must come before these calls, since it
 * creates the back end they use. The file kinds and menu modes kept beside this play no part in a
 * transfer.
 */
#include "game/shell/save/SaveStorageManager.h"

#include <strings.h>

#include <cstring>

#include "engine/core/log/Log.h"
#include "engine/core/time/Clock.h"
#include "game/shell/save/SaveBytes.h"
#include "game/shell/save/SaveGameInfo.h"
#include "game/shell/save/SaveServices.h"
#include "game/shell/save/SaveSlotDate.h"
#include "game/shell/save/SaveSystem.h"

namespace zyn {
namespace {

SaveStorageManager* gStorage = nullptr;
SaveStorageManager::ActivityCallback gActivity = nullptr;

bool IsBusyState(uint32_t state) {
  return state == kSaveStateSaving || state == kSaveStateLoading || state == kSaveStateDeleting;
}

bool SameText(const char* a, const char* b) { return a != nullptr && b != nullptr && strcasecmp(a, b) == 0; }

}  // namespace

SaveStorageManager* GetSaveStorage() { return gStorage; }
void SetSaveStorage(SaveStorageManager* storage) { gStorage = storage; }

void SaveStorageManager::SetActivityCallback(ActivityCallback callback) { gActivity = callback; }

void SaveStorageManager::ReportStarted() {
  const uint32_t state = mBackEnd->GetState();
  if (gActivity != nullptr && IsBusyState(state)) gActivity(kSaveStorageEventStarted, static_cast<int32_t>(state));
}

SaveStorageManager::~SaveStorageManager() {
  if (gStorage == this) gStorage = nullptr;
  delete mBackEnd;
}

void SaveStorageManager::Init(platform::RemoteStorage* storage) {
  mStartTimeMs = GetTimeMs();
  mState = kSaveStateInitialising;
  mMode = 1;
  mCompletion = nullptr;
  mModeCallbackA = mModeCallbackB = nullptr;
  mModeUserA = mModeUserB = 0;
  for (SaveFileKind& kind : mFileKinds) kind = SaveFileKind{};
  mFileKindCount = 0;
  // A second Init keeps the back end, and with it the remote storage it was created with.
  if (mBackEnd == nullptr) mBackEnd = new SteamSave(storage);
  mBackEnd->Init();
  mState = kSaveStateIdle;
}

void SaveStorageManager::SaveSlot(int32_t slot, uint32_t kind, bool flag) {
  GetSaveServices().StartSavingIndicator();
  if (kind == kSaveKindProfile) {
    mBackEnd->Save(0, flag);
  } else if (kind == kSaveKindGame) {
    // Stamped before Save starts, so that the date and slot are in the record when it is written.
    // GetSavedRecord is null until InitSaveSystem has run, so that must come first.
    if (uint8_t* info = GetSavedRecord()->FindEntryOfType(kSaveEntryGameInfo)) {
      SaveSlotInfo date;
      FillDate(&date);
      // Copies bytes 0 to 17, exactly those FillDate sets; the rest of the local info is never
      // initialised.
      memcpy(info + kGameInfoDate, &date, offsetof(SaveSlotInfo, second) + 1);
      info[kGameInfoSaveSlot] = flag ? static_cast<uint8_t>(slot) : 0;
    }
    mBackEnd->Save(slot, flag);
  }
  ReportStarted();
}

void SaveStorageManager::LoadSlot(int32_t slot, uint32_t kind) {
  if (kind == kSaveKindProfile) {
    // Results of an earlier profile load are wiped before the new one starts, so they cannot be
    // taken for its own.
    mBackEnd->ClearProfileLoadEnded();
    mProfileCorrupted = false;
    mBackEnd->Load(0);
  } else if (kind == kSaveKindGame) {
    mBackEnd->Load(slot);
  }
  ReportStarted();
}

bool SaveStorageManager::Exists(int32_t slot) { return mBackEnd->Exists(slot); }

void SaveStorageManager::DeleteSlot(int32_t slot) {
  mBackEnd->Delete(slot);
  ReportStarted();
}

uint32_t SaveStorageManager::GetState() {
  mState = mBackEnd->GetState();
  return mState;
}

void SaveStorageManager::AcknowledgeState() {
  mState = kSaveStateIdle;
  // The back end must go idle too, or the next GetState would copy the failed state back.
  mBackEnd->SetState(kSaveStateIdle);
}

void SaveStorageManager::Pump() {
  const bool wasBusy = IsBusyState(mBackEnd->GetState());
  mBackEnd->Update(GetTimeMs());
  const uint32_t state = mBackEnd->GetState();
  // The end is seen as a busy state before Update and a state that is not busy after it; later
  // calls find no busy state and stay silent.
  if (gActivity != nullptr && wasBusy && !IsBusyState(state))
    gActivity(kSaveStorageEventEnded, state == kSaveStateFailed ? 0 : 1);
}

bool SaveStorageManager::SetMode(uint32_t mode) {
  switch (mode) {
    case 1:
    case 3:
      mMode = mode;
      return true;
    case 4:
    case 6:
      mMode = mode;
      // The mode is stored first, so a callback that asks GetMode sees the new one.
      if (mModeCallbackB != nullptr) mModeCallbackB(mModeUserB);
      return true;
    case 5:
      mMode = mode;
      if (mModeCallbackA != nullptr) mModeCallbackA(mModeUserA);
      return true;
    default:
      return mode == mMode;
  }
}

void SaveStorageManager::ResetMode() {
  mCompletion = nullptr;
  mMode = 1;
}

void SaveStorageManager::SetModeCallbacks(Callback a, uintptr_t userA, Callback b, uintptr_t userB) {
  mModeCallbackA = a;
  mModeUserA = userA;
  mModeCallbackB = b;
  mModeUserB = userB;
}

bool SaveStorageManager::RegisterFileKind(int32_t key, const char* pattern, const char* extension,
                                          uint32_t slotCount, uint32_t sizeBytes, uint8_t flag) {
  // The count is -1 until Init has run.
  if (mFileKindCount < 0) mFileKindCount = 0;
  SaveFileKind* target = nullptr;
  for (int32_t i = 0; i < mFileKindCount && target == nullptr; ++i) {
    SaveFileKind& kind = mFileKinds[i];
    // One match of the three is enough, and the first in the table wins; null texts match nothing.
    if (kind.key == key || SameText(kind.pattern, pattern) || SameText(kind.extension, extension)) target = &kind;
  }
  if (target == nullptr) {
    if (mFileKindCount == static_cast<int32_t>(kMaxSaveFileKinds)) {
      Log("Save storage: no room for file kind %d (at most %u)", key, kMaxSaveFileKinds);
      return false;
    }
    target = &mFileKinds[mFileKindCount++];
  }
  target->key = key;
  // Only the pointers are kept, so both texts must outlive the registration.
  target->pattern = pattern;
  target->extension = extension;
  target->slotCount = slotCount > 0 ? slotCount : 1;
  target->sizeBytes = sizeBytes;
  target->flag = flag;
  SaveSlotInfo empty;
  empty.Clear();
  target->slots.Resize(0);
  target->slots.Resize(target->slotCount, empty);
  return true;
}

bool SaveStorageManager::HasProfileLoadEnded() const { return mBackEnd != nullptr && mBackEnd->HasProfileLoadEnded(); }

}  // namespace zyn

namespace zyn {

void SaveStorageManager::ClearProfileLoadEnded() {
  if (mBackEnd != nullptr) mBackEnd->ClearProfileLoadEnded();
}

}  // namespace zyn
