/*
 * Keeps wave sounds in memory within a budget and brings back those that had to go. The loader
 * delivers a section through Fill, which reads the header, makes room and creates the kit sound;
 * waves that do not fit or fail to load wait in a deferred heap. When nothing is being read and
 * memory has been freed, Update moves deferred waves that fit into the reload set and asks for
 * their sections again, and Refresh lets those bytes through. A wave's id, its handle and its
 * index in the record array are the same number. The byte and sound counters cover fully loaded
 * sounds, so a half-delivered one must be dropped by EndFill.
 */
#include "engine/sound/WaveSection.h"

#include <cstring>

#include "engine/file/FileSystem.h"
#include "engine/resource/ArchiveSectionKeys.h"
#include "engine/resource/ArchiveSections.h"
#include "engine/resource/ResolveLoader.h"

namespace zyn {

namespace {

constexpr uint32_t kFrequencyOffset = 0;
constexpr uint32_t kLoopStartOffset = 4;
constexpr uint32_t kLoopEndOffset = 8;
constexpr uint32_t kPriorityOffset = 12;
// Sounds are heard without distance attenuation: the 3D range is set out of reach.
constexpr float kUnattenuatedDistance = 1e12f;
// The per-sound overhead is measured on the first loads; later loads keep it.
constexpr uint32_t kOverheadMeasures = 2;

template <typename T>
T HeaderField(const uint8_t* header, uint32_t offset) {
  // Copied out byte by byte, because the header buffer promises no alignment for T.
  T value;
  memcpy(&value, header + offset, sizeof(value));
  return value;
}

WaveSection* g_waveSection = nullptr;

}  // namespace

WaveSection::WaveSection() : reloadSet_(350) {
  // The two -1 values are the heap places: a negative place means the record is in neither heap.
  for (WaveRecord& record : records_) record = WaveRecord{0, nullptr, 0, nullptr, -1, -1, kTopPriority, 0};
}

WaveSection::~WaveSection() {
  EndFill();
  unload_.Clear();
  deferred_.Clear();
}

WaveRecord* WaveSection::RecordOf(ResolveHandle handle) {
  return handle >= 0 && static_cast<uint32_t>(handle) < kRecordCount ? &records_[handle] : nullptr;
}

// Section handler interface -------------------------------------------------------------

ResolveHandle WaveSection::AllocateForOwner(ResolveObject* owner, uint32_t id, uint8_t, uint16_t, uint32_t size,
                                            bool* existed) {
  WaveRecord* record = id < kRecordCount ? &records_[id] : nullptr;
  if (record == nullptr) {
    // Refused: no handle, so releasing the file takes no use from another record.
    *existed = true;
    return kNoResolveHandle;
  }
  // The first use sets the size and a top priority that stands until the header brings the real
  // one. Later uses raise the count and fill in an owner if the record has lost its own.
  if (record->useCount++ == 0) {
    record->dataSize = size >= kHeaderSize ? size - kHeaderSize : 0;
    record->priority = kTopPriority;
    record->owner = owner;
    *existed = false;
  } else {
    if (record->owner == nullptr) record->owner = owner;
    *existed = true;
  }
  return static_cast<ResolveHandle>(id);
}

// Reports "not there yet" just for waves in the reload set, and takes them out of it. When a whole
// file is read again for one wave, its other waves count as existing.
ResolveHandle WaveSection::Refresh(uint32_t id, uint16_t, uint32_t, bool* existed) {
  WaveRecord* record = RecordOf(static_cast<ResolveHandle>(id));
  *existed = record == nullptr || reloadSet_.Remove(record) == 0;
  return record != nullptr ? static_cast<ResolveHandle>(id) : kNoResolveHandle;
}

void WaveSection::Replace(ResolveHandle handle, const ResolveSectionRecord& section) {
  WaveRecord* record = RecordOf(handle);
  if (record == nullptr) return;
  // Freed memory may let a deferred wave fit, so it marks a retry as due. The new size can be
  // stored afterwards because unloading subtracts the recorded charge, not the size.
  if (UnloadWaveSound(record)) dirty_ = true;
  Detach(record);
  record->dataSize = section.dataSize >= kHeaderSize ? section.dataSize - kHeaderSize : 0;
}

void WaveSection::Release(ResolveObject* owner, ResolveHandle handle) {
  WaveRecord* record = RecordOf(handle);
  if (record == nullptr || record->useCount == 0) return;
  // A leaving owner is forgotten even while other uses remain, so no reload goes through it. The
  // last use takes the record out of both heaps and the reload set and drops its sound.
  if (record->owner == owner) record->owner = nullptr;
  if (--record->useCount != 0) return;
  Detach(record);
  if (UnloadWaveSound(record)) dirty_ = true;
}

// Takes a section in pieces of any length and moves through header, data and done, or refused and
// then done. It reports all bytes as taken, even those of a refused wave, so the read goes on past
// them.
uint32_t WaveSection::Fill(ResolveHandle handle, const uint8_t* bytes, uint32_t count, uint32_t) {
  WaveRecord* record = RecordOf(handle);
  if (record == nullptr) return count;
  if (fillState_ == kNew || fillId_ != handle) {
    // A section whose delivery stopped before its end waits like a refused one.
    const int32_t stopped = fillState_ == kHeader || fillState_ == kData ? fillId_ : -1;
    EndFill();
    if (stopped >= 0) Refuse(&records_[stopped]);
    fillId_ = handle;
    fillState_ = kHeader;
  }
  const uint8_t* at = bytes;
  uint32_t left = count;
  if (fillState_ == kHeader) {
    // A first piece of 10 bytes leaves headerFill_ at 10; the next piece supplies the rest, and
    // what is left of it counts as data.
    const uint32_t step = left < kHeaderSize - headerFill_ ? left : kHeaderSize - headerFill_;
    memcpy(header_ + headerFill_, at, step);
    headerFill_ += step;
    at += step;
    left -= step;
    if (headerFill_ < kHeaderSize) return count;
    HeaderComplete(record);
  }
  if (fillState_ == kData) {
    if (gather_ == nullptr && left >= record->dataSize) {
      DataComplete(record, at);  // the whole data is here: used where it lies
    } else {
      // Needed when the data comes in parts. With a dataSize of 1000 and two pieces of 600, the
      // first copies 600, the second 400, and the remaining 200 are ignored.
      if (gather_ == nullptr) gather_ = new uint8_t[record->dataSize];
      const uint32_t want = record->dataSize - gatherFill_;
      const uint32_t step = left < want ? left : want;
      memcpy(gather_ + gatherFill_, at, step);
      gatherFill_ += step;
      if (gatherFill_ == record->dataSize) DataComplete(record, gather_);
    }
  }
  // Reached from a failed header step and from a failed load alike. The done state makes later
  // pieces of this section pass without effect.
  if (fillState_ == kRefused) {
    Refuse(record);
    fillState_ = kDone;
  }
  return count;
}

void WaveSection::HeaderComplete(WaveRecord* record) {
  // Must come before the priority changes: the unload heap's order and its priority sum both rest
  // on the value the record had when it entered.
  if (record->sound != nullptr) UnloadWaveSound(record);  // bytes delivered again replace the sound
  const uint8_t priority = header_[kPriorityOffset];
  record->priority = priority < kTopPriority ? priority : kTopPriority;
  // Set ahead of the checks, so both ways of failing below leave the section refused.
  fillState_ = kRefused;
  // Added in 64 bits, so a large size plus the overhead cannot wrap to a small number.
  if (!MakeRoom(static_cast<uint64_t>(record->dataSize) + overhead_, record->priority)) return;
  record->sound = CreateKitSoundRecord(kKitSoundInMemory, record->dataSize, HeaderField<int32_t>(header_, kLoopStartOffset),
                                       HeaderField<int32_t>(header_, kLoopEndOffset),
                                       HeaderField<int32_t>(header_, kFrequencyOffset));
  if (record->sound != nullptr) fillState_ = kData;
}

void WaveSection::DataComplete(WaveRecord* record, const uint8_t* data) {
  if (LoadWaveSound(record, data) == 0) {
    // The sound has not been counted yet, so it is released directly; UnloadWaveSound would lower
    // the sound count for it.
    ReleaseKitSoundUse(record->sound);
    record->sound = nullptr;
    fillState_ = kRefused;
    return;
  }
  // The charge is stored per record because overhead_ can change with the next measurement, and
  // unloading must subtract exactly what was added here.
  record->charged = record->dataSize + overhead_;
  bytesInUse_ += record->charged;
  if (++soundsInMemory_ > peakSoundsInMemory_) peakSoundsInMemory_ = soundsInMemory_;
  EnterUnloadHeap(record);
  fillState_ = kDone;
}

// Leaves the record in the deferred heap and nowhere else, to wait for a retry.
void WaveSection::Refuse(WaveRecord* record) {
  Detach(record);
  Defer(record);
}

// Ends the current delivery, finished or not, and does nothing when there is none. A sound still
// waiting for its data is not in the counters, so it is released without touching them. A loaded
// one is in the done state and stays.
void WaveSection::EndFill() {
  if (fillId_ < 0) return;
  WaveRecord* record = &records_[fillId_];
  if (fillState_ == kData && record->sound != nullptr) {
    ReleaseKitSoundUse(record->sound);
    record->sound = nullptr;
  }
  delete[] gather_;
  gather_ = nullptr;
  gatherFill_ = 0;
  headerFill_ = 0;
  fillId_ = -1;
  fillState_ = kNew;
}

void WaveSection::Loaded(ResolveHandle, const ResolveSectionRecord&) { EndFill(); }

void WaveSection::ReleaseIncomplete(ResolveObject* owner, ResolveHandle handle) {
  // Goes first: it drops the uncounted sound that Release would otherwise unload as a counted one.
  if (handle == fillId_) EndFill();
  Release(owner, handle);
}

void* WaveSection::GetData(ResolveHandle handle) {
  WaveRecord* record = RecordOf(handle);
  // Callers get the record, not the wave's bytes. It stays available while its sound is out of
  // memory.
  return record != nullptr && record->useCount != 0 ? record : nullptr;
}

uint32_t WaveSection::GetSize(ResolveHandle handle) {
  WaveRecord* record = RecordOf(handle);
  return record != nullptr && record->useCount != 0 ? record->dataSize + kHeaderSize : 0;
}

int32_t WaveSection::GetUseCount(ResolveHandle handle) { return GetUseCountOrZero(handle); }

int32_t WaveSection::GetUseCountOrZero(ResolveHandle handle) {
  WaveRecord* record = RecordOf(handle);
  return record != nullptr ? static_cast<int32_t>(record->useCount) : 0;
}

ResolveHandle WaveSection::Find(uint32_t id) {
  return GetUseCountOrZero(static_cast<ResolveHandle>(id)) != 0 ? static_cast<ResolveHandle>(id) : kNoResolveHandle;
}

void WaveSection::ReplaceOwner(ResolveHandle handle, ResolveObject* oldOwner, ResolveObject* newOwner) {
  WaveRecord* record = RecordOf(handle);
  if (record != nullptr && record->owner == oldOwner) record->owner = newOwner;
}

bool WaveSection::TryAddUse(ResolveHandle handle) {
  WaveRecord* record = RecordOf(handle);
  // A wave nobody uses cannot be taken up this way, since its sound has already been dropped.
  if (record == nullptr || record->useCount == 0) return false;
  ++record->useCount;
  return true;
}

// Memory budget ---------------------------------------------------------------------------

bool WaveSection::MakeRoom(uint64_t bytes, uint8_t priority) {
  // Room that is already there costs no other wave its place; otherwise waves of lower priority
  // are unloaded and the budget is checked again.
  return HasRoomFor(bytes) || (UnloadForRoom(priority, bytes) && HasRoomFor(bytes));
}

bool WaveSection::UnloadForRoom(uint8_t priority, uint64_t bytes) {
  if (NothingUnloadable()) return false;
  uint32_t setAside = 0;
  bool reached = false;
  // The comparison is strict, so waves of equal priority never push each other out. For a wave of
  // priority 5, those of 2 and 4 may go, and the loop ends at the first 5.
  while (!unload_.IsEmpty() && unload_.Top()->priority < priority) {
    WaveRecord* record = unload_.Top();
    LeaveUnloadHeap(record);
    if (record->sound->useCount > 1) {
      // Kept out of the heap until the loop is over; put back at once, it would come up as the top
      // again and the loop would not end.
      setAside_[setAside++] = record;  // playing: never unloaded
      continue;
    }
    UnloadWaveSound(record);
    Defer(record);
    if (HasRoomFor(bytes)) {
      reached = true;
      break;
    }
  }
  // Runs on success and failure alike. Waves unloaded on the way stay deferred even if the room
  // was not reached.
  for (uint32_t i = 0; i < setAside; ++i) EnterUnloadHeap(setAside_[i]);
  return reached;
}

// Creates the kit sound from the data and returns the data size, or 0 on failure. The caller has
// already made the record's sound entry and releases it when this fails.
uint32_t WaveSection::LoadWaveSound(WaveRecord* record, const uint8_t* data) {
  SoundKit& kit = GetSoundKit();
  KitSoundRecord* sound = record->sound;
  uint64_t before = 0;
  kit.GetMemoryStats(&before, nullptr, true);
  KitCreateInfo info;
  info.length = record->dataSize;
  info.channels = 1;
  // A header frequency of 0 means the kit's output rate.
  info.defaultFrequency = sound->frequency != 0 ? sound->frequency : kit.OutputRate();
  info.suggestedType = kKitSoundTypeBank;
  info.userData = record;
  if (kit.CreateSound(data, sound->Loops() ? kModeLooping : kModeOneShot, &info, &sound->sound) != kKitOk) return 0;
  if (sound->sound->GetSubSound(0, &sound->subSound) != kKitOk) return 0;  // the caller's release frees the sound
  if (sound->Loops()) {
    sound->subSound->SetLoopPoints(static_cast<uint32_t>(sound->loopStart), static_cast<uint32_t>(sound->loopEnd));
  } else {
    sound->subSound->SetLoopCount(0);
  }
  sound->subSound->Set3DMinMaxDistance(kUnattenuatedDistance, kUnattenuatedDistance);
  if (overheadMeasures_ < kOverheadMeasures) {
    uint64_t after = 0;
    kit.GetMemoryStats(&after, nullptr, true);
    // The overhead is what the kit's memory grew by beyond the data itself: 20000 bytes of data
    // and a growth of 20800 give 800. Growth no larger than the data gives 0. The second
    // measurement replaces the first.
    const uint64_t growth = after - before;
    overhead_ = growth > record->dataSize ? static_cast<uint32_t>(growth - record->dataSize) : 0;
    ++overheadMeasures_;
  }
  return record->dataSize;
}

// Undoes the bookkeeping of DataComplete and drops the section's use of the sound. It is meant for
// counted sounds; returning true tells callers that memory was given up.
bool WaveSection::UnloadWaveSound(WaveRecord* record) {
  if (record->sound == nullptr) return false;
  LeaveUnloadHeap(record);
  bytesInUse_ -= record->charged;
  record->charged = 0;
  --soundsInMemory_;
  ReleaseKitSoundUse(record->sound);
  record->sound = nullptr;
  return true;
}

void WaveSection::EnterUnloadHeap(WaveRecord* record) {
  // With this check and its twin in LeaveUnloadHeap, the priority sum changes once per entry and
  // once per exit. A record's priority must not change while it is in the heap.
  if (UnloadHeap::Contains(record)) return;
  unload_.Push(record);
  unloadPrioritySum_ += record->priority;
}

void WaveSection::LeaveUnloadHeap(WaveRecord* record) {
  if (!UnloadHeap::Contains(record)) return;
  unload_.Remove(record);
  unloadPrioritySum_ -= record->priority;
}

// Each step does nothing when the record is not there, so this can be called in any state.
void WaveSection::Detach(WaveRecord* record) {
  LeaveUnloadHeap(record);
  deferred_.Remove(record);
  reloadSet_.Remove(record);
}

void WaveSection::Defer(WaveRecord* record) {
  if (!DeferredHeap::Contains(record)) deferred_.Push(record);  // a full heap forgets it
}

// Bringing sounds back ----------------------------------------------------------------------

void WaveSection::Update(float dt) {
  FileSystem* fileSystem = GetFileSystem();
  if (fileSystem != nullptr && fileSystem->IsBusy()) {
    // Reads in progress restart the wait, so a retry comes a full interval after the last busy
    // frame.
    retryTimer_ = 0.0f;
    return;
  }
  if (reloadSet_.Count() != 0) {
    // The reads asked for have ended without these sections: they wait for room again.
    for (auto& node : reloadSet_) Defer(node.key);
    reloadSet_.Clear();
    dirty_ = true;
  }
  if (!retryEnabled_) return;
  retryTimer_ += dt;
  // Both must hold: something has changed since the last retry, and the interval is over.
  if (!dirty_ || retryTimer_ < kRetryInterval) return;
  RetryPass();
  ReloadPass();
  retryTimer_ = 0.0f;
  dirty_ = false;
}

void WaveSection::RetryPass() {
  if (bytesInUse_ >= kBudget) return;
  // Archive sections are fetched by key, whatever file named them: no owner is needed.
  const bool archiveMode = IsArchiveSectionMode();
  // Bytes promised in this pass are not in bytesInUse_ until they arrive, so the need is a running
  // total. With an overhead of 100, waves of 1000 and 2000 bytes ask for 1100 and then 3200.
  uint64_t granted = 0;
  uint32_t putBack = 0;
  while (!deferred_.IsEmpty()) {
    WaveRecord* record = deferred_.Top();
    if (reloadSet_.Contains(record)) {
      deferred_.Pop();
      continue;
    }
    if (record->owner == nullptr && !archiveMode) {
      deferred_.Pop();
      putBack_[putBack++] = record;  // cannot be read again now; stays remembered
      continue;
    }
    const uint64_t need = record->dataSize + static_cast<uint64_t>(overhead_) + granted;
    // The pass ends at the first wave that does not fit, and those below it in the heap wait as
    // well.
    if (!MakeRoom(need, record->priority)) break;
    deferred_.Pop();
    reloadSet_.Insert(record);
    granted = need;
  }
  // Returned after the loop, because a record pushed back during it could come up on top again
  // without end.
  for (uint32_t i = 0; i < putBack; ++i) Defer(putBack_[i]);
}

void WaveSection::ReloadPass() {
  if (IsArchiveSectionMode()) {
    ReloadFromArchive();
    return;
  }
  // A set, so a file that holds several wanted waves is refreshed once. Refresh then picks out the
  // waves in the reload set.
  HashSet<ResolveObject*> owners;
  for (auto it = reloadSet_.Begin(); it != reloadSet_.End();) {
    WaveRecord* record = it->key;
    if (record->owner == nullptr) {
      it = reloadSet_.Erase(it);
      Defer(record);
    } else {
      owners.Insert(record->owner);
      ++it;
    }
  }
  // A file still being read keeps its records in the set until the reads end (Update).
  for (auto& node : owners) RefreshResolveSections(node.key, kWaveSectionType);
}

void WaveSection::ReloadFromArchive() {
  // Refresh takes each record out of the set as its bytes are let through: walk a copy. The
  // set only ever holds records taken off the deferred heap.
  uint32_t count = 0;
  for (auto& node : reloadSet_) {
    if (count == kDeferredCapacity) break;
    // RetryPass has finished with this buffer by now, so it is free to hold the copy.
    putBack_[count++] = node.key;
  }
  for (uint32_t i = 0; i < count; ++i) {
    WaveRecord* record = putBack_[i];
    // The position in the record array is the id, so it is worked out from the pointer.
    const uint32_t id = static_cast<uint32_t>(record - records_);
    uint32_t key = 0;
    ResolveHandle handle = kNoResolveHandle;
    if (FindArchiveSectionKey(kWaveSectionType, id, &key) && ReloadArchiveSection(key, nullptr, &handle, false)) continue;
    reloadSet_.Remove(record);  // cannot be asked for now: waits for the next retry
    Defer(record);
  }
}

// Stops the timed retries. Waves can still be unloaded and deferred meanwhile, and they stay in
// the heap.
void WaveSection::DisableReload() {
  retryEnabled_ = false;
  dirty_ = false;
}

void WaveSection::EnableReload() {
  retryEnabled_ = true;
  // Turning retries on starts none by itself: one waits until memory is freed or a reload comes
  // back without its sections.
  dirty_ = false;
}

const WaveRecord* WaveSection::GetWave(uint32_t id) const {
  // A record found here may have no sound in memory, as when its wave is deferred, so callers must
  // check its sound.
  return id < kRecordCount && records_[id].useCount != 0 ? &records_[id] : nullptr;
}

WaveSection* GetWaveSection() { return g_waveSection; }

void InstallWaveSection() {
  // Made once; calling again registers the same section, with its records intact.
  if (g_waveSection == nullptr) g_waveSection = new WaveSection;
  SetResolveSection(kWaveSectionType, g_waveSection);
}

}  // namespace zyn
