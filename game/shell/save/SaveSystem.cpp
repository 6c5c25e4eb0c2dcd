/*
 * Captures the game's state into a record of typed entries and puts it back later. TakeCheckpoint
 * fills the working record from the services and entry owners, then copies it to the saved record,
 * which is the one storage writes out; RestoreSavedState copies it back and applies the entries in
 * a fixed order. Lookups go through the active pointer, which is set to the working record.
 * Functions that use these records unchecked need InitSaveSystem to have run. Beside the records,
 * a small table holds callbacks that wait for an instance to be born.
 */
#include "game/shell/save/SaveSystem.h"

#include <cstring>

#include "engine/core/log/Log.h"
#include "engine/core/variables/GameValues.h"
#include "engine/instance/lifecycle/BirthWaits.h"
#include "game/shell/save/CampaignProgress.h"
#include "game/shell/save/SaveBytes.h"
#include "game/shell/save/SaveGameInfo.h"
#include "game/shell/save/SaveRequests.h"
#include "game/shell/save/SaveSlotDate.h"

namespace zyn {
namespace {

// The owner is held as a handle, not a pointer, so a wait whose owner has died can be recognised
// and its place reused.
struct DeferredCallback {
  SaveInstanceHandle owner;  // {0, 0}: free
  uint32_t awaitedId;
  InstanceBornCallback fn;
  uintptr_t user;
};

// Waits for the next TakeCheckpoint, which writes it into the game information and clears pending.
// A second name set before then replaces the first.
struct DeferredCheckpointName {
  bool pending;
  uint32_t a, b;
  char text[kCheckpointNameBytes];
};

// Owns the two records and the profile buffer; active only points at one of the records and is
// never deleted.
struct SaveSystemState {
  SavedState* working = nullptr;
  SavedState* saved = nullptr;
  SavedState* active = nullptr;
  uint8_t* profile = nullptr;
  SaveSlotInfo slots[kMaxGameSlot + 1];
  SaveSlotInfo lastCamp;
  DeferredCheckpointName checkpointName;
  DeferredCallback callbacks[kMaxDeferredInstanceCallbacks];
};

SaveSystemState gSave;

// Owner types in the order a capture writes them.
constexpr uint32_t kCapturedOwnerTypes[] = {
    kSaveEntryScriptVariables0, kSaveEntryScriptVariables1, kSaveEntryScriptVariables2,
    kSaveEntryUnitActivation,   kSaveEntryMissionObjectives, kSaveEntryBaseCamps,
    kSaveEntryRegionProgress,   kSaveEntryPlayerList,        kSaveEntryWorldMap};
constexpr uint64_t kMicrosecondsPerSecond = 1000000;

// Null before the save system starts, as when the record has no game information.
uint8_t* WorkingGameInfo() {
  return gSave.working != nullptr ? gSave.working->FindEntryOfType(kSaveEntryGameInfo) : nullptr;
}

void ApplyOwnedEntry(SavedState& record, uint32_t type) {
  SaveEntryOwner* owner = GetSaveEntryOwner(type);
  uint8_t* entry = record.FindEntryOfType(type);
  if (owner != nullptr && entry != nullptr) owner->ApplyEntry(type, entry, GetSaveEntryBytes(entry));
}

void ApplyOwnedEntry(uint32_t type) { ApplyOwnedEntry(*gSave.working, type); }

// Objectives, base camps, regions and the world map, in the order a restore applies them.
void ApplyProgressEntries(SavedState& record) {
  ApplyOwnedEntry(record, kSaveEntryMissionObjectives);
  ApplyOwnedEntry(record, kSaveEntryBaseCamps);
  ApplyOwnedEntry(record, kSaveEntryRegionProgress);
  ApplyOwnedEntry(record, kSaveEntryWorldMap);
}

bool IsDeferredEntryLive(const DeferredCallback& entry) {
  if (entry.owner.slotIndex == 0 && entry.owner.uniqueId == 0) return false;
  return GetSaveServices().ResolveInstanceHandle(entry.owner) != nullptr;
}

bool SameHandle(SaveInstanceHandle x, SaveInstanceHandle y) { return x.slotIndex == y.slotIndex && x.uniqueId == y.uniqueId; }

// Cuts the text to kCheckpointNameBytes - 1 characters and terminates it; null gives an empty
// name. The output must have room for kCheckpointNameBytes, and the text needs no terminator
// within that length.
void CopyName(char* out, const char* text) {
  const size_t length = text != nullptr ? strnlen(text, kCheckpointNameBytes - 1) : 0;
  memcpy(out, text, length);
  out[length] = '\0';
}

}  // namespace

void InitSaveSystem() {
  ShutdownSaveSystem();
  gSave.working = new SavedState;
  gSave.saved = new SavedState;
  gSave.working->Reset();
  gSave.saved->Reset();
  gSave.active = gSave.working;
  gSave.profile = new uint8_t[kProfileBufferSize]();
  for (SaveSlotInfo& info : gSave.slots) info.Clear();
  gSave.lastCamp.Clear();
  ResetSavedState(true);
}

void ShutdownSaveSystem() {
  delete gSave.working;
  delete gSave.saved;
  delete[] gSave.profile;
  // Also nulls the pointers, so a second shutdown deletes nothing, and drops the slot infos and
  // waiting callbacks.
  gSave = SaveSystemState{};
}

void ResetSavedState(bool withProfile) {
  if (gSave.working == nullptr) return;  // before InitSaveSystem there is nothing to reset
  // The records must not be cleared under a running transfer, so this wait comes before the
  // resets.
  WaitForSaveSystemIdle(true, withProfile);
  SaveServices& services = GetSaveServices();
  gSave.saved->Reset();
  gSave.working->Reset();
  ClearCampaignProgress();  // a new game has no campaign progress to save
  gSave.active = gSave.working;
  uint8_t* info = gSave.working->Alloc(kSaveEntryGameInfo, kSaveGameInfoSize);
  StoreSaveU16(info, kGameInfoVersion, kSaveGameInfoVersion);
  services.SetPlayClockMicroseconds(0);
  const float scale = 2.0f;
  memcpy(info + kGameInfoScale, &scale, sizeof(scale));
  services.FillGameInfo(info);
  // Follows the service's FillGameInfo, which fills the spawn record too, so the start name is
  // what stays.
  CopyName(reinterpret_cast<char*>(info + kGameInfoSpawnRecord), services.GetStartName());
  if (withProfile) ResetProfileBuffer();
  gSave.saved->CopyFrom(*gSave.working);
}

// Adds to the saved record directly, so the amount is kept without a new checkpoint.
// RestoreSavedState later passes it on to the statistics if the record's level data is valid.
void AddToSavedCounter(uint32_t value, uint32_t source) {
  RequestSaveOfCheckpoint();
  gSave.saved->stored.savedCounter += value;
  gSave.saved->stored.counterStatisticIndex = GetSaveServices().GetStatisticIndex(source);
}

void AddListenerValue(uint32_t listenerId, int32_t value) {
  RequestSaveOfCheckpoint();
  SavedStateRecord& record = gSave.saved->stored;
  for (uint32_t i = 0; i < record.listenerCount; ++i) {
    if (record.listeners[i].listenerId == listenerId) {
      // Repeated values add up in one entry: 5 and then 3 leave 8.
      record.listeners[i].value += value;
      return;
    }
  }
  if (record.listenerCount == kMaxSavedListeners) {
    Log("Saved state: no room for listener %u (at most %u); value %d dropped", listenerId, kMaxSavedListeners, value);
    return;
  }
  record.listeners[record.listenerCount++] = {listenerId, value};
}

// Answers a zeroed place in the saved record for the caller to fill, or null when all are taken.
// Fill it at once, as the next checkpoint overwrites that record.
uint8_t* AllocPendingScriptEntry() {
  RequestSaveOfCheckpoint();
  SavedStateRecord& record = gSave.saved->stored;
  if (record.pendingScriptCount == kMaxPendingScriptEntries) {
    Log("Saved state: all %u pending script entries are in use", kMaxPendingScriptEntries);
    return nullptr;
  }
  uint8_t* entry = record.pendingScriptEntries + record.pendingScriptCount++ * kPendingScriptEntrySize;
  memset(entry, 0, kPendingScriptEntrySize);
  return entry;
}

void SetDeferredCheckpointName(uint32_t a, uint32_t b, const char* text) {
  gSave.checkpointName.pending = true;
  gSave.checkpointName.a = a;
  gSave.checkpointName.b = b;
  CopyName(gSave.checkpointName.text, text);
}

// Refreshes what the working record holds from the units and the entry owners. Old owner entries
// are all freed and compacted away before new ones are allocated, so repeated captures do not pile
// up duplicates.
void CaptureLevelState() {
  SaveServices& services = GetSaveServices();
  SavedState& working = *gSave.working;
  if (services.IsOffline() && !services.IsBenchmarkActive()) FillSlotInfo();
  services.CaptureUnits(working, !services.IsCinematicWithPlayerActive());
  WriteUnitListEntry(services.GetStreamingFocusId());
  for (uint32_t type : kCapturedOwnerTypes) {
    while (uint8_t* entry = working.FindEntryOfType(type)) working.Free(entry);
  }
  working.Compact(0);
  for (uint32_t type : kCapturedOwnerTypes) {
    SaveEntryOwner* owner = GetSaveEntryOwner(type);
    if (owner == nullptr) continue;
    uint8_t* entry = working.Alloc(type, owner->GetEntryBytes(type));
    owner->WriteEntry(type, entry, GetSaveEntryBytes(entry));
  }
}

void FillGameInfo() {
  uint8_t* info = WorkingGameInfo();
  if (info == nullptr) info = gSave.working->Alloc(kSaveEntryGameInfo, kSaveGameInfoSize);
  StoreSaveU16(info, kGameInfoVersion, kSaveGameInfoVersion);
  GetSaveServices().FillGameInfo(info);
  StoreSaveU16(info, kGameInfoU16At240, 0);
}

void FillSlotInfo() {
  SaveServices& services = GetSaveServices();
  uint32_t slot = services.GetCurrentProfileSlot();
  // Slot 0 holds the profile, so a profile without a game slot uses slot 1.
  if (slot == 0) slot = 1;
  if (slot > kMaxGameSlot) {
    Log("Saved state: profile slot %u is not a game slot; slot information left alone", slot);
    return;
  }
  SaveSlotInfo& info = gSave.slots[slot];
  // Read before Clear wipes it. With 3600 stored and 4000 now, 400 seconds go to the profile's
  // total.
  const uint32_t oldPlayTime = info.playTimeSeconds;
  const uint8_t* gameInfo = WorkingGameInfo();
  info.Clear();
  info.playTimeSeconds = gameInfo != nullptr ? LoadSaveU32(gameInfo, kGameInfoPlayTime) : 0;
  FillDate(&info);
  SaveSlotInfo& recordInfo = gSave.working->stored.slotInfo;
  memcpy(&recordInfo, &info, kSlotInfoHeadBytes);
  info.completionPercent = recordInfo.completionPercent = services.GetCompletionPercent();
  if (services.HasPlayer()) {
    info.region = recordInfo.region = services.GetPlayerRegion();
    // Play time only grows: an older save loaded over a newer one adds nothing.
    if (info.playTimeSeconds > oldPlayTime) services.AddProfilePlayTime(info.playTimeSeconds - oldPlayTime);
  }
}

// Builds a full checkpoint in the working record and copies it to the saved one. With keep false
// the instance records stay only in the saved copy.
void TakeCheckpoint(bool keep) {
  WaitWhileFrontRequest(SaveRequestKind::SaveGame, true);
  SavedState& working = *gSave.working;
  CaptureLevelState();
  FillGameInfo();
  working.Compact(0);
  // Marks the end before the instance records are added, so CutToCaptureMark can drop just those.
  working.captureMark = working.stored.usedBytes;
  GetSaveServices().WriteAllInstanceRecords(working);
  uint8_t* info = WorkingGameInfo();
  // Written after FillGameInfo so that the requested name and values replace what it filled in.
  if (gSave.checkpointName.pending && info != nullptr) {
    CopyName(reinterpret_cast<char*>(info + kGameInfoSpawnRecord), gSave.checkpointName.text);
    StoreSaveU32(info, kGameInfoCheckpointValueB, gSave.checkpointName.b);
    StoreSaveU32(info, kGameInfoCheckpointValueA, gSave.checkpointName.a);
    gSave.checkpointName.pending = false;
  }
  // While this is 0, a restore skips ApplyLevelData and does not pass the saved counters on to the
  // statistics.
  working.stored.levelDataValid = 0;
  gSave.saved->CopyFrom(working);
  if (!keep) working.CutToCaptureMark();
}

void ApplySavedProgressEntries() {
  if (gSave.saved != nullptr) ApplyProgressEntries(*gSave.saved);
}

bool RestoreSavedState(bool fromLoad, bool skipApply) {
  SaveServices& services = GetSaveServices();
  const uint8_t* oldInfo = WorkingGameInfo();
  // Read before the copy below replaces the working record, and put back near the end, so this
  // value survives the restore.
  const uint16_t kept = oldInfo != nullptr ? LoadSaveU16(oldInfo, kGameInfoKeptAcrossRestore) : 0;
  // A record without the marker replaces nothing (nor does a save system not set up).
  if (gSave.saved == nullptr || gSave.saved->stored.marker != kSavedStateMarker) return false;
  SavedState& working = *gSave.working;
  working.CopyFrom(*gSave.saved);

  ApplyOwnedEntry(kSaveEntryScriptVariables0);
  ApplyOwnedEntry(kSaveEntryScriptVariables1);
  ApplyOwnedEntry(kSaveEntryScriptVariables2);
  if (!fromLoad) {
    const uint8_t* info = WorkingGameInfo();
    const uint8_t* units = info != nullptr ? FindUnitListEntry(LoadSaveU32(info, kGameInfoCheckpointValueB)) : nullptr;
    if (units != nullptr) services.ApplyUnitList(units);
  }
  ApplyOwnedEntry(kSaveEntryUnitActivation);
  // A load leaves these out; ApplySavedProgressEntries applies the same four progress entries from
  // the saved record.
  if (!fromLoad && !skipApply) {
    ApplyProgressEntries(working);
    if (working.stored.levelDataValid != 0) services.ApplyLevelData(working.stored);
  }
  ApplyOwnedEntry(kSaveEntryPlayerList);
  ApplyGameInfo(fromLoad);
  // Looked up again, since ApplyGameInfo may have reset the record and made a new entry.
  if (uint8_t* info = WorkingGameInfo()) StoreSaveU16(info, kGameInfoKeptAcrossRestore, kept);

  SavedStateRecord& record = working.stored;
  if (record.levelDataValid != 0) {
    services.AddToStatistic(record.counterStatisticIndex, 0, static_cast<int32_t>(record.savedCounter));
    for (uint32_t i = 0; i < record.listenerCount; ++i) {
      services.AddToStatistic(record.counterStatisticIndex, record.listeners[i].listenerId, record.listeners[i].value);
    }
    // Cleared once passed on, so the next checkpoint does not copy them into the saved record
    // again.
    record.savedCounter = 0;
    record.listenerCount = 0;
    memset(record.listeners, 0, sizeof(record.listeners));
    for (uint32_t i = 0; i < record.pendingScriptCount; ++i) {
      services.ReplayPendingScriptEntry(record.pendingScriptEntries + i * kPendingScriptEntrySize);
    }
    record.pendingScriptCount = 0;
  }
  return true;
}

void ApplyGameInfo(bool fromLoad) {
  SaveServices& services = GetSaveServices();
  const uint8_t* info = WorkingGameInfo();
  if (info == nullptr || LoadSaveU16(info, kGameInfoVersion) != kSaveGameInfoVersion) {
    // Missing or differently versioned game information cannot be applied, so everything starts
    // afresh, the profile buffer included.
    ResetSavedState(true);
    return;
  }
  services.ApplyGameInfo(info, fromLoad);
  if (fromLoad) {
    // 90 stored seconds become 90000000 microseconds. From 4295 seconds the product no longer fits
    // 32 bits, hence the wide type.
    services.SetPlayClockMicroseconds(uint64_t{LoadSaveU32(info, kGameInfoPlayTime)} * kMicrosecondsPerSecond);
    // Cleared first, so that a loaded record without a name leaves none behind from the game
    // before.
    services.SetStartName("");
  }
  char name[kCheckpointNameBytes];
  CopyName(name, reinterpret_cast<const char*>(info + kGameInfoSpawnRecord));
  if (name[0] != '\0') services.SetStartName(name);
}

// Must run before FillSlotInfo for its play time to be current, as that reads the stored value and
// not the clock. Part seconds are dropped: 90500000 microseconds store 90.
void StorePlayTime() {
  if (uint8_t* info = WorkingGameInfo()) {
    const uint64_t seconds = GetSaveServices().GetPlayClockMicroseconds() / kMicrosecondsPerSecond;
    StoreSaveU32(info, kGameInfoPlayTime, static_cast<uint32_t>(seconds));
    SetGameValue(kGameValuePlayTime, static_cast<float>(seconds), false);
  }
}

void SetSaveFlag64() {
  if (uint8_t* info = WorkingGameInfo()) {
    StoreSaveU16(info, kGameInfoFlags, LoadSaveU16(info, kGameInfoFlags) | kGameInfoSaveFlag64);
  }
}

bool GetSaveFlag64() {
  const uint8_t* info = WorkingGameInfo();
  return info != nullptr && (LoadSaveU16(info, kGameInfoFlags) & kGameInfoSaveFlag64) != 0;
}

void SetSaveRestartFlag(bool on) {
  if (uint8_t* info = WorkingGameInfo()) {
    const uint16_t flags = LoadSaveU16(info, kGameInfoFlags);
    StoreSaveU16(info, kGameInfoFlags,
                 static_cast<uint16_t>(on ? flags | kGameInfoRestartFlag : flags & ~kGameInfoRestartFlag));
  }
}

bool GetSaveRestartFlag() {
  const uint8_t* info = WorkingGameInfo();
  return info != nullptr && (LoadSaveU16(info, kGameInfoFlags) & kGameInfoRestartFlag) != 0;
}

// Calls fn before returning when the instance is already there; otherwise the wait is stored until
// OnInstanceBorn. When no place is free the wait is logged and dropped, and fn never runs.
void RunWhenInstanceExists(Instance* owner, uint32_t id, InstanceBornCallback fn, uintptr_t user) {
  SaveServices& services = GetSaveServices();
  if (Instance* instance = services.FindInstanceByIntroID(id)) {
    fn(owner, instance, user);
    return;
  }
  for (DeferredCallback& entry : gSave.callbacks) {
    if (!IsDeferredEntryLive(entry)) {
      entry = {services.GetInstanceHandle(owner), id, fn, user};
      return;
    }
  }
  Log("Saved state: all %u deferred instance callbacks are in use; the wait for instance %u is dropped",
      kMaxDeferredInstanceCallbacks, id);
}

void InstallSaveBirthWaits() {
  class SaveBirthWaits final : public BirthWaits {
   public:
    void RunWhenInstanceExists(Instance* owner, uint32_t introId, BirthWaitCallback fn, uintptr_t user) override {
      // The qualifier picks the free function; the bare name would call this method again without
      // end.
      zyn::RunWhenInstanceExists(owner, introId, fn, user);
    }
  };
  static SaveBirthWaits waits;
  BirthWaitsSlot().Install(waits);
}

void OnInstanceBorn(Instance* instance) {
  SaveServices& services = GetSaveServices();
  const uint32_t id = services.GetInstanceIntroID(instance);
  for (DeferredCallback& entry : gSave.callbacks) {
    if (entry.awaitedId != id || !IsDeferredEntryLive(entry)) continue;
    // Copied and freed before the call, so fn may itself start or cancel a wait without this loop
    // wiping the result. The loop goes on because several owners may wait for one id.
    const DeferredCallback call = entry;
    entry = DeferredCallback{};
    call.fn(services.ResolveInstanceHandle(call.owner), instance, call.user);
  }
}

void CancelDeferredFor(Instance* owner) {
  const SaveInstanceHandle handle = GetSaveServices().GetInstanceHandle(owner);
  for (DeferredCallback& entry : gSave.callbacks) {
    if (SameHandle(entry.owner, handle)) entry = DeferredCallback{};
  }
}

void MarkInstanceRemoved(uint32_t id) { gSave.working->SetInstanceRemovedBit(id, true); }
bool IsInstanceRemoved(uint32_t id) { return gSave.working->IsInstanceRemoved(id); }
void SetInstanceRemovedBit(uint32_t id, bool on) { gSave.working->SetInstanceRemovedBit(id, on); }
void ClearRemovedBits() { gSave.working->ClearRemovedBits(); }

// Moved and placed instances both keep their id at byte 16; the first entry of either type with
// that id is answered.
uint8_t* FindInstanceRecord(uint32_t id) {
  SavedState& record = *gSave.active;
  for (uint8_t* entry = record.NextEntry(nullptr); entry != nullptr; entry = record.NextEntry(entry)) {
    const uint32_t type = GetSaveEntryType(entry);
    if ((type == kSaveEntryMovedInstance || type == kSaveEntryPlacedInstance) && LoadSaveU32(entry, 16) == id) {
      return entry;
    }
  }
  return nullptr;
}

uint8_t* FindPlacedRecord(uint32_t id) { return gSave.active->FindEntryByKey(kSaveEntryPlacedInstance, 16, id); }
uint8_t* FindRecordOfKind3(uint32_t id) { return gSave.active->FindEntryByKey(kSaveEntryInstanceState, 16, id); }
uint8_t* FindPathRecord(uint32_t id) { return gSave.active->FindEntryByKey(kSaveEntrySplineState, 8, id); }
uint8_t* FindEntryOfType(uint32_t type) { return gSave.active->FindEntryOfType(type); }
uint8_t* FindUnitListEntry(uint32_t key) { return gSave.active->FindEntryByKey(kSaveEntryUnitList, 8, key); }
uint8_t* FindEntryByCallback(uint32_t key) { return gSave.active->FindEntryByKey(kSaveEntryUnitCallbacks, 8, key); }

// Lays the entry out as key at byte 8, count at 12 and fixed-size units from 16. An older list
// with the same key is freed first, so that FindUnitListEntry finds the new one.
void WriteUnitListEntry(uint32_t key) {
  SavedState& record = *gSave.active;
  if (uint8_t* old = FindUnitListEntry(key)) record.Free(old);
  SaveStreamingUnit units[kMaxListedUnits];
  uint32_t count = GetSaveServices().GetStreamingUnits(units, kMaxListedUnits);
  if (count > kMaxListedUnits) count = kMaxListedUnits;
  constexpr uint32_t kHead = 16, kNameOffset = 5;
  uint8_t* entry = record.Alloc(kSaveEntryUnitList, kHead + count * kUnitListRecordBytes);
  StoreSaveU32(entry, 8, key);
  StoreSaveU32(entry, 12, count);
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t* unit = entry + kHead + i * kUnitListRecordBytes;
    StoreSaveU32(unit, 0, units[i].unitId);
    unit[4] = units[i].loading ? 1 : 0;
    const char* name = units[i].name != nullptr ? units[i].name : "";
    // Leaves at least one byte after the name; the copy writes nothing there, so the terminator
    // depends on the entry starting out zeroed.
    const size_t length = strnlen(name, kUnitListRecordBytes - kNameOffset - 1);
    memcpy(unit + kNameOffset, name, length);
  }
}

bool FreeEntryByCallback(uint32_t key) {
  uint8_t* entry = FindEntryByCallback(key);
  if (entry == nullptr) return false;
  gSave.active->Free(entry);
  return true;
}

// Null before InitSaveSystem and after ShutdownSaveSystem, which deletes the record, so callers
// must not keep the pointer across a shutdown.
SavedState* GetWorkingRecord() { return gSave.working; }
SavedState* GetSavedRecord() { return gSave.saved; }
SavedState* GetActiveRecord() { return gSave.active; }
uint8_t* GetProfileBuffer() { return gSave.profile; }
SaveSlotInfo* GetLastCampInfo() { return &gSave.lastCamp; }

SaveSlotInfo* GetSlotInfo(uint32_t slot) {
  if (slot > kMaxGameSlot) {
    Log("Saved state: no slot information for slot %u", slot);
    return nullptr;
  }
  return &gSave.slots[slot];
}

void ApplyProfileSettings() {
  GetSaveServices().TakeLoadedProfile(gSave.profile, kProfileBufferSize);
}

uint8_t* GetWorkingGameInfo() { return gSave.working != nullptr ? WorkingGameInfo() : nullptr; }

}  // namespace zyn
