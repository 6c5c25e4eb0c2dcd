/*
 * Carries out requests to load, show, hide or drop parts of streamed units, whether or not the
 * unit is present. Command queues the work for a present unit until ProcessFrameCommands; for an
 * absent one it edits the unit's record, or holds the command until that record is set up.
 * RegisterUnit points the unit's masks at its record and replays them through LoadUnitPart and
 * SetPartActive, so that the services catch up with the masks. OnUnitPartLoaded completes a part
 * whose data arrives after its activation. Waits have their own queue, answered by
 * ProcessPartWaits.
 */
#include "engine/world/units/UnitActivationManager.h"

#include "engine/core/log/Log.h"
#include "engine/instance/lifecycle/BirthQueues.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/world/imf/ImfJobs.h"
#include "engine/world/imf/ImfStreamingManager.h"
#include "engine/world/markup/MarkupManager.h"
#include "engine/world/units/UnitPartObjects.h"
#include "engine/world/units/UnitPartServices.h"

namespace zyn {

namespace {

// Fetched from the slot at each call rather than kept, so a replaced implementation is picked up.
UnitPartServices& Services() { return UnitPartServicesSlot().Get(); }

// A unit markup record's key names its part as the part number's 32-bit word.
uint32_t PartKey(int32_t part) { return static_cast<uint32_t>(part); }

// The part's markups come with its start (a record's markup is made once, so the start on
// activation and the one when its file arrives make them together once).
void CreatePartMarkups(StreamUnit& unit, int32_t part) {
  if (MarkupManager* markups = GetMarkupManager()) markups->CreateUnitMarkups(unit, PartKey(part));
}

// The manager is a few dozen kilobytes: one block, made once and kept for the whole run
// (nothing of it runs at exit, after the heaps may be gone).
UnitActivationManager* theManager = nullptr;

}  // namespace

const char* GetPartCommandName(PartCommandType type) {
  switch (type) {
    case PartCommandType::kLoad: return "Load";
    case PartCommandType::kUnload: return "Unload";
    case PartCommandType::kActivate: return "Activate";
    case PartCommandType::kDeactivate: return "Deactivate";
    case PartCommandType::kHide: return "Hide";
  }
  return "";
}

// A second call resets the same object, so references handed out before stay valid.
void CreateUnitActivationManager() {
  if (theManager == nullptr) theManager = new UnitActivationManager;
  theManager->Reset();
}

UnitActivationManager& GetUnitActivationManager() {
  if (theManager == nullptr) CreateUnitActivationManager();
  return *theManager;
}

void UnitActivationManager::Reset() {
  pendingCount_ = 0;
  frameCount_ = 0;
  recordCount_ = 0;
  // The other lists are emptied by their counts, but saved records are found by scanning the whole
  // array for the valid flag, so each one has to be cleared.
  for (SavedRecord& saved : savedRecords_) saved = SavedRecord{};
  savedCount_ = 0;
  waitCount_ = 0;
  waitResultCount_ = 0;
  spawnCount_ = 0;
  imfLoads_.reset();
  imfLoadCount_ = 0;
}

// A unit keeps its record when it is released, so its masks are still there when it comes back.
UnitPartRecord* UnitActivationManager::FindOrAddUnitRecord(int32_t unitId) {
  for (uint32_t i = 0; i < recordCount_; ++i) {
    if (records_[i].unitId == unitId) return &records_[i];
  }
  if (recordCount_ == kMaxRecords) {
    Log("[World] Unit activation: no record left for unit %d (%u units named)", unitId, kMaxRecords);
    return nullptr;
  }
  UnitPartRecord& record = records_[recordCount_++];
  // Reset lowers the count without wiping the slots, so old contents are cleared as a slot is
  // handed out.
  record = UnitPartRecord{};
  record.unitId = unitId;
  return &record;
}

const UnitPartRecord* UnitActivationManager::FindUnitRecord(int32_t unitId) const {
  for (uint32_t i = 0; i < recordCount_; ++i) {
    if (records_[i].unitId == unitId) return &records_[i];
  }
  return nullptr;
}

bool UnitActivationManager::Queue(PartCommand* queue, uint32_t& count, int32_t unitId, int32_t part,
                                  PartCommandType type) {
  // A full queue drops the command. Unit ids are stored in 16 bits, hence the same cast wherever a
  // queued command is compared with a unit.
  if (count == kMaxCommands) return false;
  queue[count++] = PartCommand{part, static_cast<uint16_t>(unitId), 0, type};
  return true;
}

void UnitActivationManager::Command(int32_t unitId, int32_t part, PartCommandType type) {
  if (!PartMask::Fits(part)) {
    Log("[World] Unit activation: %s of part %d of unit %d refused (parts run from %d to %d)",
        GetPartCommandName(type), part, unitId, kDefaultPart, kHighestPart);
    return;
  }
  // Nothing happens to a present unit yet: the command runs in queue order with the others of the
  // frame.
  if (FindStreamUnit(unitId) != nullptr) {
    Queue(frameCommands_, frameCount_, unitId, part, type);
    return;
  }
  UnitPartRecord* record = FindOrAddUnitRecord(unitId);
  if (record == nullptr) return;
  // An initialised record already has its starting parts, so the masks can be edited directly.
  // Before that the command has to wait: setting up the record would switch an initially active
  // part back on after a command had switched it off.
  if (record->initialised) {
    ApplyToRecord(*record, part, type);
  } else {
    Queue(pendingCommands_, pendingCount_, unitId, part, type);
  }
}

void UnitActivationManager::ExecuteCommand(int32_t unitId, int32_t part, PartCommandType type,
                                           bool immediate) {
  StreamUnit* unit = FindStreamUnit(unitId);
  // ProcessFrameCommands passes true for `immediate`; without it a queued command would go through
  // Command and be queued again each frame.
  if (unit != nullptr && immediate && PartMask::Fits(part)) {
    RunOnLoadedUnit(*unit, part, type);
    return;
  }
  Command(unitId, part, type);
}

void UnitActivationManager::RunOnLoadedUnit(StreamUnit& unit, int32_t part, PartCommandType type) {
  switch (type) {
    case PartCommandType::kLoad: LoadUnitPart(unit, part); break;
    case PartCommandType::kUnload: UnloadUnitPart(unit, part, false); break;
    case PartCommandType::kActivate: SetPartActive(unit, part, true, false); break;
    case PartCommandType::kDeactivate: SetPartActive(unit, part, false, false); break;
    // Unlike kDeactivate this passes keepLoaded, so the part stays requested and can be shown
    // again without a new request.
    case PartCommandType::kHide: SetPartActive(unit, part, false, true); break;
  }
}

// The mask-only counterpart of RunOnLoadedUnit: no service is called, and the effects come when
// RegisterUnit replays the masks. These cases keep an active part requested: after kActivate of
// part 3, a kUnload of part 3 changes nothing.
void UnitActivationManager::ApplyToRecord(UnitPartRecord& record, int32_t part, PartCommandType type) {
  switch (type) {
    case PartCommandType::kLoad: record.requested.Set(part); break;
    case PartCommandType::kUnload:
      if (!record.active.Test(part)) record.requested.Clear(part);
      break;
    case PartCommandType::kActivate:
      record.active.Set(part);
      record.requested.Set(part);
      break;
    case PartCommandType::kDeactivate:
      record.active.Clear(part);
      record.requested.Clear(part);
      break;
    case PartCommandType::kHide: record.active.Clear(part); break;
  }
}

void UnitActivationManager::ProcessFrameCommands() {
  if (frameCount_ == 0) return;
  // A command may queue others (through the services); those wait for the next frame.
  const uint32_t count = frameCount_;
  PartCommand commands[kMaxCommands];
  for (uint32_t i = 0; i < count; ++i) commands[i] = frameCommands_[i];
  frameCount_ = 0;
  // Opened once and flushed once around all the commands, not for each one; RegisterUnit uses the
  // same pair.
  BeginImfBatch();
  for (uint32_t i = 0; i < count; ++i) {
    ExecuteCommand(commands[i].unitId, commands[i].part, commands[i].type, true);
  }
  FlushImfModelLoads();
  GetImfJobs().SetSkipCount(kImfRunsSkippedAfterCommands);
}

void UnitActivationManager::RegisterUnit(StreamUnit& unit, bool restoring) {
  UnitPartRecord* record = FindOrAddUnitRecord(unit.unitId);
  if (record == nullptr) return;
  BeginImfBatch();
  // The unit shares the record's masks instead of copying them, so later changes made through the
  // unit outlast it.
  unit.activeParts = &record->active;
  unit.loadedParts = &record->loaded;
  unit.requestedParts = &record->requested;
  UnitPartServices& services = Services();

  // Runs on the first registration only; later ones start from the masks that commands and part
  // changes have left.
  if (!record->initialised) {
    record->initialised = 1;
    int32_t partCount = services.GetPartCount(unit);
    if (partCount > kHighestPart + 1) {
      Log("[World] Unit %s: %d parts, only the first %d fit", unit.name, partCount, kHighestPart + 1);
      partCount = kHighestPart + 1;
    }
    record->partCount = partCount < 0 ? 0 : partCount;
    record->active.Set(kDefaultPart);
    // Marked loaded straight away, since LoadUnitPart requests no part file for the default part.
    record->loaded.Set(kDefaultPart);
    record->requested.Set(kDefaultPart);
    for (int32_t part = 0; part < record->partCount; ++part) {
      if (services.IsPartInitiallyRequested(unit, part)) record->requested.Set(part);
      if (services.IsPartInitiallyActive(unit, part)) record->active.Set(part);
    }
    // Applies this unit's commands in order and closes the gaps. With commands for units 7, 9 and
    // 7 waiting and unit 7 registering, the one for unit 9 moves to slot 0 and the count becomes
    // 1.
    uint32_t kept = 0;
    for (uint32_t i = 0; i < pendingCount_; ++i) {
      const PartCommand& command = pendingCommands_[i];
      if (command.unitId == static_cast<uint16_t>(unit.unitId)) {
        ApplyToRecord(*record, command.part, command.type);
      } else {
        pendingCommands_[kept++] = command;
      }
    }
    pendingCount_ = kept;
  }
  // Lets the replay below act on commands already queued this frame. They are not removed here, so
  // ProcessFrameCommands still runs them.
  for (uint32_t i = 0; i < frameCount_; ++i) {
    const PartCommand& command = frameCommands_[i];
    if (command.unitId == static_cast<uint16_t>(unit.unitId)) {
      ApplyToRecord(*record, command.part, command.type);
    }
  }

  const UnitPartRecord* saved = nullptr;
  if (restoring) {
    for (SavedRecord& candidate : savedRecords_) {
      if (candidate.valid && candidate.record.unitId == unit.unitId) {
        // A saved record serves one registration; its masks can still be read through the pointer
        // below.
        candidate.valid = false;
        saved = &candidate.record;
        break;
      }
    }
  }
  for (int32_t part = kDefaultPart; part < record->partCount; ++part) {
    if (saved != nullptr) {
      // A restored unit gets only the differences. Each bit is first put back to its saved value,
      // because LoadUnitPart returns for a requested part and UnloadUnitPart for one that is not.
      // With parts 1 and 2 saved and 2 and 3 wanted, part 3 is loaded, part 1 unloaded and part 2
      // left alone.
      const bool nowRequested = record->requested.Test(part);
      const bool wasRequested = saved->requested.Test(part);
      if (nowRequested && !wasRequested) {
        record->requested.Clear(part);
        LoadUnitPart(unit, part);
      } else if (wasRequested && !nowRequested) {
        record->requested.Set(part);
        UnloadUnitPart(unit, part, false);
      }
    } else if (record->requested.Test(part)) {
      record->requested.Clear(part);
      LoadUnitPart(unit, part);
    }
    if (record->active.Test(part)) {
      // SetPartActive returns early for a part already marked active, so the bit is cleared to
      // make it show and start the part. Inactive parts are hidden explicitly instead.
      record->active.Clear(part);
      SetPartActive(unit, part, true, false);
    } else {
      services.ShowPart(unit, part, false, false);
    }
  }
  FlushImfModelLoads();
}

void UnitActivationManager::ReleaseUnit(StreamUnit& unit) {
  // Puts the unit on its unclaimed saved masks, so the unloading below goes by those and leaves
  // the bits in the live record as they are.
  for (SavedRecord& saved : savedRecords_) {
    if (saved.valid && saved.record.unitId == unit.unitId) {
      unit.activeParts = &saved.record.active;
      unit.loadedParts = &saved.record.loaded;
      unit.requestedParts = &saved.record.requested;
      saved.valid = false;
      break;
    }
  }
  ForgetUnitSpawns(unit.unitId);
  if (MarkupManager* markups = GetMarkupManager()) markups->DestroyUnitMarkups(unit, PartKey(kDefaultPart), true);
  Services().ReleaseUnit(unit);
  const UnitPartRecord* record = FindUnitRecord(unit.unitId);
  const int32_t partCount = record != nullptr ? record->partCount : 0;
  // Forced, so active parts go too. The requested and active bits stay set, which makes the next
  // registration bring the same parts back.
  for (int32_t part = kDefaultPart; part < partCount; ++part) UnloadUnitPart(unit, part, true);
}

void UnitActivationManager::SetPartActive(StreamUnit& unit, int32_t part, bool activate,
                                          bool keepLoaded) {
  if (unit.activeParts == nullptr || !PartMask::Fits(part)) return;
  UnitPartServices& services = Services();
  if (activate) {
    if (unit.activeParts->Test(part)) return;
    unit.state |= StreamUnit::kAwaitingBirthPass;
    // An earlier deactivation ended by beginning an unload; it is called off before the part is
    // shown and requested again.
    services.CancelPartUnload(unit.unitId, part);
    unit.activeParts->Set(part);
    services.ShowPart(unit, part, true, true);
    // Does nothing when the part is still requested, as it is after a hide.
    LoadUnitPart(unit, part);
    services.StartPart(unit, part);
    if (ImfStreamingManager* imf = FindImfStreamingManager()) imf->StreamUnitPart(unit, part, true);
    QueueUnitPartImfJob(unit, part);  // a part whose file has not arrived queues it on arrival
    CreatePartMarkups(unit, part);
  } else {
    RemovePartSpawns(unit.unitId, part);
    // A hidden part is inactive but may still be requested, so deactivating it only has to release
    // its data; the stop and hide steps were done before.
    if (!unit.activeParts->Test(part) && !keepLoaded) {
      UnloadUnitPart(unit, part, false);
      return;
    }
    // Cleared first, because UnloadUnitPart refuses an active part and the birth cancelling below
    // is given the mask of the parts that remain.
    unit.activeParts->Clear(part);
    CancelUnitPartBirths(static_cast<int16_t>(unit.unitId), *unit.activeParts);
    if (MarkupManager* markups = GetMarkupManager()) markups->DestroyUnitMarkups(unit, PartKey(part), false);
    services.StopPart(unit, part);
    if (ImfStreamingManager* imf = FindImfStreamingManager()) imf->StreamUnitPart(unit, part, false);
    if (!keepLoaded) UnloadUnitPart(unit, part, false);
    services.ShowPart(unit, part, false, true);
    services.BeginPartUnload(unit.unitId, part);
  }
  services.OnPartsChanged(unit);
}

void UnitActivationManager::LoadUnitPart(StreamUnit& unit, int32_t part) {
  if (unit.requestedParts == nullptr || !PartMask::Fits(part)) return;
  // One request per part until it is unloaded; RegisterUnit clears the bit when it wants the
  // request made again.
  if (unit.requestedParts->Test(part)) return;
  UnitPartServices& services = Services();
  if (part != kDefaultPart) services.RequestPartFile(unit, part);
  MarkNeverRequestedIntros(unit);
  services.RequestPartObjects(unit, part);
  unit.requestedParts->Set(part);
}

void UnitActivationManager::UnloadUnitPart(StreamUnit& unit, int32_t part, bool force) {
  if (unit.requestedParts == nullptr || !PartMask::Fits(part)) return;
  if (!unit.requestedParts->Test(part)) return;
  // An active part can only be unloaded by force, as ReleaseUnit does.
  if (!force && unit.activeParts->Test(part)) return;
  UnitPartServices& services = Services();
  ReleaseUnitPartImfJobs(unit, part, force);
  // The loaded bit follows the service's answer: when it reports nothing released, the part still
  // counts as loaded. The default part keeps its bit in either case.
  if (services.ReleasePartData(unit, part, force) && part != kDefaultPart) {
    unit.loadedParts->Clear(part);
  }
  services.CancelPartUnload(unit.unitId, part);
  services.ReleasePartObjects(unit, part);
  if (!force) unit.requestedParts->Clear(part);
}

void UnitActivationManager::OnUnitPartLoaded(StreamUnit& unit, int32_t part) {
  if (unit.loadedParts == nullptr || !PartMask::Fits(part)) return;
  unit.loadedParts->Set(part);
  // An inactive part just becomes loaded. For an active one the activation came before its data,
  // so the steps that need the data are taken again now.
  if (!unit.activeParts->Test(part)) return;
  QueueUnitPartImfJob(unit, part);
  Services().StartPart(unit, part);
  CreatePartMarkups(unit, part);
}

void UnitActivationManager::QueuePartWait(int32_t unitId, int32_t part, bool allParts) {
  // A wait that finds the list full leaves no result, so WasPartWaitSatisfied answers false for it
  // unless another result matches.
  if (waitCount_ == kMaxWaits) return;
  waits_[waitCount_++] =
      PartWait{part, static_cast<uint16_t>(unitId), allParts ? kWaitAllParts : uint8_t{0}};
}

void UnitActivationManager::ProcessPartWaits() {
  // Results last until the next call, so they have to be read between two calls.
  waitResultCount_ = 0;
  UnitPartServices& services = Services();
  bool soundPaused = false;
  for (uint32_t i = 0; i < waitCount_; ++i) {
    const PartWait wait = waits_[i];
    StreamUnit* unit = FindStreamUnitInUse(wait.unitId);
    bool satisfied = unit != nullptr;
    if (unit != nullptr) {
      // Paused once, at the first wait whose unit is in use; EndPartWaits is told whether that
      // happened.
      if (!soundPaused) {
        services.PauseWaitSound();
        soundPaused = true;
      }
      if ((wait.flags & kWaitAllParts) != 0) {
        WaitForUnitPart(*unit, kDefaultPart);
        const UnitPartRecord* record = FindUnitRecord(unit->unitId);
        const int32_t partCount = record != nullptr ? record->partCount : 0;
        for (int32_t part = 0; part < partCount; ++part) {
          // Parts not requested are skipped. A wait for all parts counts as satisfied once its
          // unit is in use, whatever the single waits return.
          if (IsUnitPartRequested(*unit, part)) WaitForUnitPart(*unit, part);
        }
      } else {
        satisfied = WaitForUnitPart(*unit, wait.part);
      }
    }
    PartWait& result = waitResults_[waitResultCount_++];
    result = wait;
    if (satisfied) result.flags |= kWaitSatisfied;
  }
  waitCount_ = 0;
  services.EndPartWaits(soundPaused);
}

bool UnitActivationManager::WasPartWaitSatisfied(int32_t unitId, int32_t part, bool allParts) const {
  for (uint32_t i = 0; i < waitResultCount_; ++i) {
    const PartWait& result = waitResults_[i];
    if (result.unitId != static_cast<uint16_t>(unitId)) continue;
    const bool resultAll = (result.flags & kWaitAllParts) != 0;
    // The first match decides. A wait for all parts also answers for the part number it was queued
    // with: one queued with part 2 answers a question about part 2 alone.
    if ((allParts && resultAll) || result.part == part) return (result.flags & kWaitSatisfied) != 0;
  }
  return false;
}

// Blocks the caller: both loops end only if WaitStep lets loading move on.
bool UnitActivationManager::WaitForUnitPart(StreamUnit& unit, int32_t part) {
  UnitPartServices& services = Services();
  while (unit.GetState() == StreamUnit::kLoading) services.WaitStep();
  // Without this check, waiting for a part that was not requested might never end.
  if (!IsUnitPartRequested(unit, part)) return false;
  while (!services.ArePartObjectsLoaded(unit.unitId, part)) services.WaitStep();
  return true;
}

bool IsUnitPartActive(const StreamUnit& unit, int32_t part) {
  // A unit has no masks before it is registered; it then counts as having no active part.
  return unit.activeParts != nullptr && unit.activeParts->Test(part);
}

bool IsUnitPartLoaded(const StreamUnit& unit, int32_t part) {
  return unit.loadedParts != nullptr && unit.loadedParts->Test(part);
}

bool IsUnitPartRequested(const StreamUnit& unit, int32_t part) {
  return unit.requestedParts != nullptr && unit.requestedParts->Test(part);
}

// Returns a copy, so it does not follow later changes of the unit's parts.
PartMask GetActivePartMask(const StreamUnit& unit) {
  return unit.activeParts != nullptr ? *unit.activeParts : PartMask{};
}

int32_t GetUnitPartCount(const StreamUnit& unit) {
  // Checked at relocation: the count fits the masks and the part records fit the section.
  const UnitSettings* settings = unit.unitData != nullptr ? unit.unitData->settings.Get() : nullptr;
  return settings != nullptr ? static_cast<int32_t>(settings->partCount) : 0;
}

const char* GetUnitPartName(const StreamUnit& unit, int32_t part) {
  if (part == kDefaultPart) return "default";
  // A part below the count proves that the unit data and settings exist, so the next line can
  // follow them without null checks.
  if (part < 0 || part >= GetUnitPartCount(unit)) return "";
  const char* name = unit.unitData->settings->parts.Get()[part].name.Get();
  return name != nullptr ? name : "";
}

}  // namespace zyn
