/*
 * Takes archive sections from registration to a built resource, with one shared Table holding the
 * entries by key and the lists they wait in. AddArchiveSection counts a use and either allocates
 * at once or, under the hold, parks the entry as pending. StepArchiveScheduler allocates pending
 * entries, sorts the read queues and cuts them into batches. MarkArchiveSectionLoaded then puts an
 * entry on the construct queue, which ConstructLoadedArchiveSections empties once no batch or
 * patcher is alive. Lists hold raw pointers, so ReleaseArchiveSection takes an entry out of them
 * before deleting it.
 */
#include "engine/resource/ArchiveSections.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/FatalError.h"
#include "engine/core/containers/HashTable.h"
#include "engine/file/FileSystem.h"
#include "engine/resource/ArchiveScheduler.h"
#include "engine/resource/Relocations.h"
#include "engine/resource/SectionBatch.h"
#include "engine/resource/SectionPatcher.h"
#include "engine/resource/VerodSectionLoader.h"

namespace zyn {
namespace {

// Which list holds an entry.
enum Queue : uint8_t { kNoQueue = 0, kUrgentPending, kNormalPending, kUrgentRead, kNormalRead };

// A handler that does not share resources by id (generic blocks) gives each allocation its own
// block: the section then holds that one block for all its uses.
constexpr uint8_t kSoleHandlerUse = 8;

struct Table {
  HashMap<uint32_t, ArchiveSection*> sections{2048};
  Array<ArchiveSection*> pending[2];  // urgent, normal; null separators in the normal one
  Array<ArchiveSection*> read[2];     // urgent, normal
  // Set when an entry or separator is appended to the read queue of the same index; cleared only
  // when a sort has covered the whole queue.
  bool needsSorting[2] = {false, false};
  Array<ArchiveSection*> construct;
  Array<VerodSectionLoader*> readyLoaders;
  // Keys for which one extra use is held until the last load in flight finishes.
  HashSet<uint32_t> deferredReleases;
  uint32_t loadsInFlight = 0;
  bool hold = false;
  // Scheduler steps left before the pending lists are allocated; it does not run down while the
  // hold is up.
  uint32_t countdown = 0;
  bool archiveMode = false;
};

// The table is created on first use and never destroyed, so it stays valid during static
// destruction.
Table& GetTable() {
  static Table* table = new Table();
  return *table;
}

void RemoveFrom(Array<ArchiveSection*>& list, const ArchiveSection* entry) {
  for (uint32_t i = 0; i < list.Count(); ++i) {
    if (list[i] == entry) {
      list.EraseAt(i);
      return;
    }
  }
}

// The entry's queue field names the one list to search, so it must be kept in step with each move
// between lists.
void LeaveQueue(ArchiveSection* entry) {
  Table& table = GetTable();
  switch (entry->queue) {
    case kUrgentPending: RemoveFrom(table.pending[0], entry); break;
    case kNormalPending: RemoveFrom(table.pending[1], entry); break;
    case kUrgentRead: RemoveFrom(table.read[0], entry); break;
    case kNormalRead: RemoveFrom(table.read[1], entry); break;
    default: break;
  }
  entry->queue = kNoQueue;
}

void AppendPending(ArchiveSection* entry) {
  const bool urgent = entry->IsUrgent();
  GetTable().pending[urgent ? 0 : 1].PushBack(entry);
  entry->queue = urgent ? kUrgentPending : kNormalPending;
}

// The entry is deleted here, so the caller must first have taken it out of the lists that point to
// it.
void RemoveEntry(ArchiveSection* entry) {
  GetTable().sections.Remove(entry->archive.key);
  delete entry;
}

void RemoveListener(ArchiveSection* entry, IVerodSectionLoadListener* listener) {
  for (uint32_t i = 0; i < entry->listeners.Count(); ++i) {
    if (entry->listeners[i] == listener) {
      entry->listeners.EraseAt(i);
      return;
    }
  }
}

// One more handler use of an allocated section (handlers count a use per file).
void AddHandlerUse(ArchiveSection* entry) {
  // Repeating the allocation is how a use is counted: a handler that shares by id answers with the
  // handle already held. A different handle is an unwanted second block, which goes back at once,
  // and the flag then keeps ReleaseHandlerUse from releasing the only block while other uses
  // remain.
  bool existed = false;
  const ResolveHandle handle = entry->Handler()->AllocateForOwner(nullptr, entry->record.resourceId, entry->record.SubType(),
                                                                  entry->record.param, entry->record.dataSize, &existed);
  if (handle != entry->handle) {
    if (handle != kNoResolveHandle) entry->Handler()->Release(nullptr, handle);
    entry->flags |= kSoleHandlerUse;
  }
}

void ReleaseHandlerUse(ArchiveSection* entry) {
  if (entry->handle != kNoResolveHandle && (entry->flags & kSoleHandlerUse) == 0)
    entry->Handler()->Release(nullptr, entry->handle);
}

// A script section whose script type is already in use is taken as built.
bool IsScriptInUse(const ArchiveSection* entry) {
  // Only an entry without a handle qualifies, so a script section allocated through this table
  // follows the normal path.
  constexpr uint8_t kScriptSectionType = 8;
  if (entry->record.sectionType != kScriptSectionType || entry->handle != kNoResolveHandle) return false;
  ResolveSection* scripts = entry->Handler();
  const ResolveHandle found = scripts->Find(entry->record.resourceId);
  return found != kNoResolveHandle && scripts->GetUseCountOrZero(found) > 0;
}

// Makes the allocations that were put off under the hold. With three pending, the first call to
// the handler gets the handle and AddHandlerUse runs twice for the rest.
void AllocatePendingArchiveSection(ArchiveSection* entry) {
  entry->queue = kNoQueue;
  if (entry->allocationsPending == 0) {
    entry->state = ArchiveSectionState::Idle;
    if (entry->useCount == 0) RemoveEntry(entry);
    return;
  }
  ResolveSection* handler = entry->Handler();
  bool existed = false;
  entry->handle = handler->AllocateForOwner(nullptr, entry->record.resourceId, entry->record.SubType(), entry->record.param,
                                            entry->record.dataSize, &existed);
  for (uint32_t i = 1; i < entry->allocationsPending; ++i) AddHandlerUse(entry);
  entry->allocationsPending = 0;
  // A refused allocation has nowhere to put its bytes: like an existing one it is not read.
  const bool skipped = existed || entry->handle == kNoResolveHandle;
  if (skipped) {
    entry->state = ArchiveSectionState::Idle;
  } else {
    QueueArchiveSectionForReading(entry);
  }
  // The callbacks run over a copy, so a listener that changes the entry's list does not disturb
  // the loop. For a skipped section the list is emptied first, since no later event will come for
  // these listeners.
  const Array<IVerodSectionLoadListener*> listeners = entry->listeners;
  if (skipped) entry->listeners.Clear();
  for (IVerodSectionLoadListener* listener : listeners)
    listener->OnAllocated(entry->record, entry->archive.key, entry->handle, skipped);
}

void ProcessPendingLists() {
  Table& table = GetTable();
  // Both lists are moved out before the walk, so an entry appended by a callback goes into the
  // table's own lists and not into the ones being walked.
  const Array<ArchiveSection*> urgent = static_cast<Array<ArchiveSection*>&&>(table.pending[0]);
  const Array<ArchiveSection*> normal = static_cast<Array<ArchiveSection*>&&>(table.pending[1]);
  for (ArchiveSection* entry : urgent) AllocatePendingArchiveSection(entry);
  for (ArchiveSection* entry : normal)
    if (entry != nullptr) AllocatePendingArchiveSection(entry);
}

// Two extents share a batch when they lie in the same archive and part and the space between them
// is at most kMaxSectionBatchGap. After an extent at 0x1000 of size 0x800, one at 0x1900 leaves a
// gap of 0x100 and joins; one at 0x1700 gives 0xFFFFFF00 and does not.
bool StartsNewBatch(const ArchiveSection* previous, const ArchiveSection* entry) {
  if (previous == nullptr) return true;
  const uint32_t a = previous->archive.location, b = entry->archive.location;
  if (LocationArchiveId(a) != LocationArchiveId(b) || LocationPart(a) != LocationPart(b)) return true;
  // Overlapping or earlier extents wrap to a large gap and start a new batch too.
  const uint32_t gap = LocationOffset(b) - (LocationOffset(a) + previous->archive.extentSize);
  return gap > kMaxSectionBatchGap;
}

// Sorts the first `count` entries of a read queue into archive order and cuts them into batches
// wherever StartsNewBatch says so. Entries not reached stay in the queue for a later step.
void BuildSectionBatches(uint32_t queueIndex, uint32_t count, bool urgent) {
  Table& table = GetTable();
  Array<ArchiveSection*>& queue = table.read[queueIndex];
  if (count > queue.Count()) count = queue.Count();
  if (count == 0) return;
  if (table.needsSorting[queueIndex]) {
    std::stable_sort(queue.Data(), queue.Data() + count, &CompareArchiveSections);
    // Only the front part was sorted, so the flag stays set while entries remain behind it.
    table.needsSorting[queueIndex] = count < queue.Count();
  }
  const ArchiveScheduler& scheduler = GetArchiveScheduler();
  SectionBatch* batch = nullptr;
  const ArchiveSection* previous = nullptr;
  uint32_t walked = 0;
  for (; walked < count; ++walked) {
    ArchiveSection* entry = queue[walked];
    if (entry == nullptr) continue;
    if (batch == nullptr || StartsNewBatch(previous, entry)) {
      const uint64_t size = batch != nullptr ? batch->ReadSize() : 0;
      // The limits are tested only where a new batch would begin, so a batch already open may
      // still grow, and urgent sections ignore them. With 0x300000 bytes in the open batch and
      // 0x200000 in flight the sum reaches 0x500000 and batching stops.
      if (!urgent && (scheduler.liveBatches >= kMaxLiveSectionBatches ||
                      size + scheduler.bytesInFlight >= kMaxArchiveBytesInFlight))
        break;
      // The finished batch starts its read before the next one is created; the last one is started
      // after the loop, also when a limit ended it.
      if (batch != nullptr) batch->StartReading();
      batch = new SectionBatch(urgent);
    }
    entry->queue = kNoQueue;
    batch->Add(entry);
    previous = entry;
  }
  // Drops the entries given to batches together with the null separators passed on the way.
  queue.Erase(queue.Data(), queue.Data() + walked);
  if (batch != nullptr) batch->StartReading();
}

void DeliverReadyLoaders() {
  Array<VerodSectionLoader*>& ready = GetTable().readyLoaders;
  // Each loader leaves the list before it delivers, and the count is read anew each time, so
  // loaders queued during a delivery are handled in this call too.
  while (ready.Count() != 0) {
    VerodSectionLoader* loader = ready[0];
    ready.EraseAt(0);
    loader->Deliver();
  }
}

}  // namespace

ArchiveScheduler& GetArchiveScheduler() {
  static ArchiveScheduler scheduler;
  return scheduler;
}

void ArchiveSectionBroken(const ArchiveSection* entry, const char* what) {
  FatalError("Archive section 0x%08x is broken: %s\n", entry->archive.key, what);
}

bool IsArchiveSectionMode() { return GetTable().archiveMode; }
void SetArchiveSectionMode(bool on) { GetTable().archiveMode = on; }

ArchiveSection* FindArchiveSection(uint32_t key) {
  ArchiveSection** found = GetTable().sections.FindValue(key);
  return found != nullptr ? *found : nullptr;
}

void ForEachArchiveSection(bool (*visit)(ArchiveSection* entry, void* context), void* context) {
  for (auto& node : GetTable().sections)
    if (!visit(node.value, context)) return;
}

// A new entry has only its key; the record and the archive location are filled in by the first
// AddArchiveSection, which sets kRecordKnown.
ArchiveSection* FindOrCreateArchiveSection(uint32_t key) {
  ArchiveSection*& slot = GetTable().sections.FindOrInsert(key);
  if (slot == nullptr) {
    slot = new ArchiveSection();
    slot->archive.key = key;
  }
  return slot;
}

// The urgent flag picks the list, so it must be set or cleared before this call. The entry must
// already have left any other list, because its queue field can name only one.
void QueueArchiveSectionForReading(ArchiveSection* entry) {
  Table& table = GetTable();
  const uint32_t index = entry->IsUrgent() ? 0 : 1;
  entry->state = ArchiveSectionState::Queued;
  entry->queue = index == 0 ? kUrgentRead : kNormalRead;
  table.read[index].PushBack(entry);
  table.needsSorting[index] = true;
}

void QueueLoaderDelivery(VerodSectionLoader* loader) {
  Array<VerodSectionLoader*>& ready = GetTable().readyLoaders;
  // A loader already waiting is not added twice, so it delivers once for several requests.
  for (VerodSectionLoader* queued : ready)
    if (queued == loader) return;
  ready.PushBack(loader);
}

void DropLoaderDelivery(VerodSectionLoader* loader) {
  Array<VerodSectionLoader*>& ready = GetTable().readyLoaders;
  for (uint32_t i = 0; i < ready.Count(); ++i) {
    if (ready[i] == loader) {
      ready.EraseAt(i);
      return;
    }
  }
}

void SeparatePendingArchiveSections() { GetTable().pending[1].PushBack(nullptr); }
bool HasNormalPendingArchiveSections() { return GetTable().pending[1].Count() != 0; }

// Counts one use, then acts on the entry's state: pending entries collect the listener, idle ones
// are allocated and queued, and those further along gain a handler use. False means the listener
// was not stored and will hear nothing.
bool AddArchiveSection(const ResolveSectionRecord& record, const ArchiveTableEntry& archive,
                       IVerodSectionLoadListener* listener, ResolveHandle* handleOut, bool urgent) {
  *handleOut = kNoResolveHandle;
  if (record.sectionType == 1) return false;
  Table& table = GetTable();
  ArchiveSection* entry = FindOrCreateArchiveSection(archive.key);
  if ((entry->flags & ArchiveSection::kRecordKnown) == 0) {
    entry->record = record;
    // The stored record serves the other files that name this key as well, so one file's request
    // not to read is not kept in it.
    entry->record.flags &= static_cast<uint8_t>(~ResolveSectionRecord::kDoNotRead);
    entry->archive = archive;
    entry->flags |= ArchiveSection::kRecordKnown;
  } else if (entry->record.sectionType != record.sectionType || entry->record.resourceId != record.resourceId) {
    // Files share a section by its key; one of another type or identity under the same key
    // (archives mounted together that reuse each other's keys) would take the other's handle.
    ArchiveSectionBroken(entry, "two files name it as different sections");
  }
  if (entry->useCount == UINT16_MAX) FatalError("Archive section 0x%08x is named by too many files\n", archive.key);
  ++entry->useCount;
  // True only on the change from normal to urgent, so that an entry is moved between queues once.
  const bool becameUrgent = urgent && !entry->IsUrgent();
  if (urgent) entry->flags |= ArchiveSection::kUrgent;

  // Such an entry has no handle, so no handler use is added below and the listener hears both
  // events at once.
  if (entry->state == ArchiveSectionState::Idle && IsScriptInUse(entry)) entry->state = ArchiveSectionState::Constructed;

  // Under the hold nothing is asked of the handler. An entry already pending stays on this path
  // even after the hold is lowered, until its allocation is made.
  if ((entry->state == ArchiveSectionState::Idle && table.hold) || entry->state == ArchiveSectionState::AllocationPending) {
    if (entry->state == ArchiveSectionState::Idle) {
      entry->state = ArchiveSectionState::AllocationPending;
      AppendPending(entry);
    } else if (becameUrgent && entry->queue == kNormalPending) {
      // The urgent flag is already set, so AppendPending puts the entry in the urgent list.
      RemoveFrom(table.pending[1], entry);
      AppendPending(entry);
    }
    ++entry->allocationsPending;
    entry->listeners.PushBack(listener);
    return true;
  }

  if (entry->state == ArchiveSectionState::Idle) {
    bool existed = false;
    // An idle entry may already have a handle from a resource that existed; the repeated
    // allocation then counts as this file's use.
    entry->handle = entry->Handler()->AllocateForOwner(nullptr, record.resourceId, record.SubType(), record.param,
                                                       record.dataSize, &existed);
    *handleOut = entry->handle;
    // The section's use count was raised above and stays raised, so this use too must be given
    // back with ReleaseArchiveSection.
    if (existed || entry->handle == kNoResolveHandle) return false;  // nothing to read
    QueueArchiveSectionForReading(entry);
  } else if (entry->handle != kNoResolveHandle) {
    AddHandlerUse(entry);
  }
  *handleOut = entry->handle;

  // An entry still waiting in the normal queue, or in a batch that has not begun to read, can be
  // moved forward; once its read has started it stays where it is.
  if (becameUrgent) {
    if (entry->queue == kNormalRead) {
      LeaveQueue(entry);
      QueueArchiveSectionForReading(entry);
    } else if (entry->state == ArchiveSectionState::InBatch && !entry->batch->HasStartedReading()) {
      entry->batch->Remove(entry);
      QueueArchiveSectionForReading(entry);
    }
  }

  // A late listener is brought up to date on the events it missed. For a built section both calls
  // happen before this function returns, and the listener is not stored.
  if (entry->state == ArchiveSectionState::Constructed) {
    listener->OnLoaded(entry->record, archive.key, entry->handle);
    listener->OnConstructed(entry->record, archive.key, entry->handle);
  } else {
    entry->listeners.PushBack(listener);
    // The section is in memory but not built yet, so the listener still waits for OnConstructed.
    if (entry->state == ArchiveSectionState::Loaded) listener->OnLoaded(entry->record, archive.key, entry->handle);
  }
  return true;
}

// Drops one use. A pending entry has only counts to lower; otherwise a use that is not the last
// gives back its handler use, and the last one pulls the entry out of whatever it is in and
// deletes it.
void ReleaseArchiveSection(uint32_t key, IVerodSectionLoadListener* listener) {
  ArchiveSection* entry = FindArchiveSection(key);
  if (entry == nullptr) return;
  if (listener != nullptr) RemoveListener(entry, listener);
  if (entry->state == ArchiveSectionState::AllocationPending) {
    // The handler has not been called for this use, so there is nothing to release there.
    --entry->allocationsPending;
    --entry->useCount;
    if (entry->allocationsPending != 0) return;
    // Listeners still waiting are told that the allocation was abandoned, with no handle.
    const Array<IVerodSectionLoadListener*> listeners = static_cast<Array<IVerodSectionLoadListener*>&&>(entry->listeners);
    for (IVerodSectionLoadListener* waiting : listeners)
      waiting->OnAllocated(entry->record, key, kNoResolveHandle, true);
    LeaveQueue(entry);
    entry->state = ArchiveSectionState::Idle;
    // Uses registered before the entry became pending may remain, and they keep it alive as idle.
    if (entry->useCount == 0) RemoveEntry(entry);
    return;
  }
  if (entry->useCount != 0) --entry->useCount;
  if (entry->useCount != 0) {
    ReleaseHandlerUse(entry);
    return;
  }
  // The lists, the batch and the patcher may all point to this entry, so it leaves each of them
  // before the handler lets go of the block and the entry is deleted.
  LeaveQueue(entry);
  if (entry->batch != nullptr) entry->batch->Remove(entry);
  if (entry->patcher != nullptr) entry->patcher->Cancel();
  if ((entry->flags & ArchiveSection::kOnConstructQueue) != 0) RemoveFrom(GetTable().construct, entry);
  ResolveSection* handler = entry->Handler();
  switch (entry->state) {
    case ArchiveSectionState::Queued:
    case ArchiveSectionState::InBatch:
    case ArchiveSectionState::BeingRead:
      // The bytes are not all in, so the handler ends an unfinished resource instead of a loaded
      // one.
      handler->ReleaseIncomplete(nullptr, entry->handle);
      break;
    default:
      // Loaded, built, or idle with a resource that existed: the section's use of it ends.
      if (entry->handle != kNoResolveHandle) handler->Release(nullptr, entry->handle);
      break;
  }
  RemoveEntry(entry);
}

// Counts the section only; the matching handler use is the caller's, as in
// HoldArchiveSectionWhileLoading, which takes it first. An entry that had no use is taken as
// built.
void AddArchiveSectionUse(uint32_t key) {
  ArchiveSection* entry = FindArchiveSection(key);
  if (entry == nullptr) return;
  if (entry->useCount == UINT16_MAX) FatalError("Archive section 0x%08x is named by too many files\n", key);
  if (entry->useCount++ == 0) entry->state = ArchiveSectionState::Constructed;
}

// Sends a built or idle section through the read queue again without adding a use. One already on
// its way is not queued twice: the listener joins those waiting and the result is true.
bool ReloadArchiveSection(uint32_t key, IVerodSectionLoadListener* listener, ResolveHandle* handleOut, bool urgent) {
  ArchiveSection* entry = FindArchiveSection(key);
  if (entry == nullptr) return false;
  *handleOut = entry->handle;
  // A constructed entry still on the construct queue has yet to tell its listeners, so it counts
  // as on its way.
  const bool building = entry->state == ArchiveSectionState::Constructed &&
                        (entry->flags & ArchiveSection::kOnConstructQueue) != 0;
  if (entry->state != ArchiveSectionState::Idle && (entry->state != ArchiveSectionState::Constructed || building)) {
    if (listener != nullptr) {
      entry->listeners.PushBack(listener);
      if (entry->state == ArchiveSectionState::Loaded) listener->OnLoaded(entry->record, key, entry->handle);
    }
    return true;
  }
  bool existed = false;
  const ResolveHandle handle =
      entry->Handler()->Refresh(entry->record.resourceId, entry->record.param, entry->record.dataSize, &existed);
  if (existed || handle == kNoResolveHandle) return false;
  entry->handle = handle;
  *handleOut = handle;
  // Urgency is replaced here, not only raised: a normal reload clears the flag left by an earlier
  // urgent one. QueueArchiveSectionForReading reads it, so this comes first.
  entry->flags = static_cast<uint8_t>(urgent ? entry->flags | ArchiveSection::kUrgent
                                             : entry->flags & ~ArchiveSection::kUrgent);
  QueueArchiveSectionForReading(entry);
  if (listener != nullptr) entry->listeners.PushBack(listener);
  return true;
}

void ReloadRenderResources() {
  constexpr uint8_t kRenderResourceType = 5;
  if (GetResolveSection(kRenderResourceType) == nullptr) return;
  if (IsArchiveSectionMode()) {
    for (auto& node : GetTable().sections) {
      ArchiveSection* entry = node.value;
      // Only finished sections are read again; those still loading get their bytes anyway.
      if (entry->record.sectionType != kRenderResourceType || entry->state != ArchiveSectionState::Constructed ||
          (entry->flags & ArchiveSection::kOnConstructQueue) != 0)
        continue;
      ResolveHandle handle;
      ReloadArchiveSection(entry->archive.key, nullptr, &handle, false);
    }
  }
  // Reached outside archive mode as well, where no section is queued here first.
  GetFileSystem()->Sync();
}

// Lowering the hold does not allocate at once. It sets a countdown of 3, so the next two steps
// bring it to 1 and the third processes the pending lists.
bool SetArchiveHold(bool on) {
  Table& table = GetTable();
  const bool previous = table.hold;
  table.hold = on;
  if (previous && !on) {
    if (table.pending[1].Count() != 0) {
      // The separator marks where the sections already queued for reading end, so that
      // StepArchiveScheduler can batch them before the ones about to be allocated.
      table.read[1].PushBack(nullptr);
      table.needsSorting[1] = true;
    }
    if (table.pending[0].Count() != 0 || table.pending[1].Count() != 0) table.countdown = 3;
  }
  return previous;
}

// Allocation comes before batching so that sections queued by it can be read in the same step, and
// urgent batches are built before normal ones. Ready loaders deliver at both ends.
void StepArchiveScheduler() {
  Table& table = GetTable();
  DeliverReadyLoaders();
  if (!table.hold) {
    if (table.countdown == 0) {
      ProcessPendingLists();
    } else if (--table.countdown == 0) {
      ProcessPendingLists();
    }
  }
  BuildSectionBatches(0, table.read[0].Count(), true);
  if (GetArchiveScheduler().liveBatches < kMaxLiveSectionBatches) {
    uint32_t count = table.read[1].Count();
    if (table.pending[1].Count() != 0) {
      // Sections registered after the hold went down wait behind the first separator.
      for (uint32_t i = 0; i < count; ++i) {
        if (table.read[1][i] == nullptr) {
          count = i;
          break;
        }
      }
    }
    BuildSectionBatches(1, count, false);
  }
  DeliverReadyLoaders();
}

// Pending lists count only while the hold is down, since a step cannot move them otherwise. Live
// batches and patchers are not looked at.
bool IsArchiveSchedulerBusy() {
  const Table& table = GetTable();
  return table.read[0].Count() != 0 || table.read[1].Count() != 0 || table.construct.Count() != 0 ||
         (!table.hold && (table.pending[0].Count() != 0 || table.pending[1].Count() != 0)) || table.loadsInFlight != 0 ||
         table.readyLoaders.Count() != 0;
}

bool CompareArchiveSections(const ArchiveSection* a, const ArchiveSection* b) {
  // Two nulls compare as equal, which the sort needs for a valid ordering.
  if (a == nullptr || b == nullptr) return a == nullptr && b != nullptr;
  const uint32_t x = a->archive.location, y = b->archive.location;
  if (LocationArchiveId(x) != LocationArchiveId(y)) return LocationArchiveId(x) < LocationArchiveId(y);
  if (LocationPart(x) != LocationPart(y)) return LocationPart(x) < LocationPart(y);
  return LocationOffset(x) < LocationOffset(y);
}

// The handler hears of the loaded bytes before the listeners do, so a listener finds the resource
// already past that step.
void MarkArchiveSectionLoaded(ArchiveSection* entry) {
  entry->state = ArchiveSectionState::Loaded;
  entry->batch = nullptr;
  entry->Handler()->Loaded(entry->handle, entry->record);
  // Every listener is told, however many wait.
  const Array<IVerodSectionLoadListener*> listeners = entry->listeners;
  // A copy is walked because a listener may change the entry's list from its callback. The list
  // itself is kept, as the same listeners still wait for OnConstructed.
  for (IVerodSectionLoadListener* listener : listeners)
    listener->OnLoaded(entry->record, entry->archive.key, entry->handle);
  // The flag keeps an entry from standing in the construct queue twice.
  if ((entry->flags & ArchiveSection::kOnConstructQueue) == 0) {
    entry->flags |= ArchiveSection::kOnConstructQueue;
    GetTable().construct.PushBack(entry);
  }
}

void ConstructLoadedArchiveSections() {
  const ArchiveScheduler& scheduler = GetArchiveScheduler();
  // One live batch or patcher puts off all construction; the queue keeps its entries for a later
  // call.
  if (scheduler.liveBatches != 0 || scheduler.livePatchers != 0) return;
  Array<ArchiveSection*>& construct = GetTable().construct;
  while (construct.Count() != 0) {
    // Entries are taken from the back, so the last one loaded is built first. Each is off the
    // queue before any handler or listener runs, so those may add to it.
    ArchiveSection* entry = construct.Back();
    construct.SetCount(construct.Count() - 1);
    entry->flags &= static_cast<uint8_t>(~ArchiveSection::kOnConstructQueue);
    if (entry->state == ArchiveSectionState::Loaded) {
      // The state changes before the handler builds, so a registration made during Construct finds
      // the section constructed.
      entry->state = ArchiveSectionState::Constructed;
      entry->Handler()->Construct(entry->handle, entry->record);
    }
    // Moving the list out ends the wait of these listeners; one that registers again from its
    // callback goes into the entry's own list.
    const Array<IVerodSectionLoadListener*> listeners =
        static_cast<Array<IVerodSectionLoadListener*>&&>(entry->listeners);
    for (IVerodSectionLoadListener* listener : listeners)
      listener->OnConstructed(entry->record, entry->archive.key, entry->handle);
  }
}

// Loads nest by count: only the first raises the hold, and only the matching last
// FinishArchiveLoad lowers it.
void BeginArchiveLoad() {
  if (GetTable().loadsInFlight++ == 0) SetArchiveHold(true);
}

void FinishArchiveLoad() {
  Table& table = GetTable();
  // A call with no load in flight returns here, so the count cannot wrap below zero.
  if (table.loadsInFlight == 0 || --table.loadsInFlight != 0) return;
  // The keys are copied and the set emptied before any release, so nothing walks the set while
  // releases run. The hold is lowered only after the uses are dropped.
  Array<uint32_t> keys;
  for (auto& node : table.deferredReleases) keys.PushBack(node.key);
  table.deferredReleases.Clear();
  for (uint32_t key : keys) ReleaseArchiveSection(key, nullptr);
  SetArchiveHold(false);
}

bool IsArchiveLoadInFlight() { return GetTable().archiveMode && GetTable().loadsInFlight != 0; }

bool HoldArchiveSectionWhileLoading(uint32_t key, ResolveHandle handle, uint16_t sectionType) {
  Table& table = GetTable();
  // One extra use per key is enough, so a key already held answers false and the caller keeps its
  // own release.
  if (!IsArchiveLoadInFlight() || handle == kNoResolveHandle || table.deferredReleases.Contains(key)) return false;
  ResolveSection* handler = GetResolveSection(sectionType);
  // The handler use is taken first; if that fails, neither the key nor a section use has been
  // recorded.
  if (handler == nullptr || !handler->TryAddUse(handle)) return false;
  table.deferredReleases.Insert(key);
  AddArchiveSectionUse(key);
  return true;
}

}  // namespace zyn

namespace zyn {

// Relocates one section on its own: the context is given a single record and a single handle, both
// belonging to this entry.
void ApplyArchiveRelocations(ArchiveSection* entry, const uint8_t* block, uint32_t blockSize) {
  char name[48];
  // The text is 26 characters plus its terminator, well within the buffer.
  snprintf(name, sizeof(name), "archive section 0x%08x", entry->archive.key);
  RelocationContext context{&entry->record, &entry->handle, 1, 0, name, true};
  ApplyRelocations(context, block, blockSize);
}

}  // namespace zyn
