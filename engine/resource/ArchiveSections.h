#pragma once
// Archive section loading. In archive mode a section file in the archive holds only its fixed
// part (header, records, name lists, archive table); its sections are archive extents fetched
// here. Every section is known process-wide by its key in one archive section table, is read
// once however many files name it, and neighbouring extents are read in one batch straight
// from the archive, in archive order.
//
//   zyn::PushSectionFileSystemLayer();              // game start, archive mode: the top layer
//   ... each file's receiver registers its sections (VerodSectionLoader::AddSection) ...
//   zyn::GetFileSystem()->Update();                 // the layer's Update steps the scheduler:
//                                                   // allocate, batch, read, relocate, construct
//   zyn::ReleaseArchiveSection(key, loader);        // a file lets go of one of its sections
//
// Entry states run idle -> allocation pending -> queued -> in a batch -> being read -> loaded
// -> constructed; an entry is removed when its last use is released. Everything runs on the
// thread that updates the file system; nothing here locks.

#include <cstddef>
#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/resource/ResolveSection.h"

namespace zyn {

class SectionBatch;
class SectionPatcher;

/// One entry of a section file's archive table: where the section's body lies.
struct ArchiveTableEntry {
  uint32_t key;         // the section's identity in the archive section table
  uint32_t location;    // archive location word (part, archive id, offset)
  uint32_t extentSize;  // stored bytes from that location
  uint32_t offset;      // position of the body in the stream; only distances between the
                        // offsets of sections read in one batch are used
};
static_assert(sizeof(ArchiveTableEntry) == 16);
static_assert(offsetof(ArchiveTableEntry, location) == 4 && offsetof(ArchiveTableEntry, extentSize) == 8 &&
              offsetof(ArchiveTableEntry, offset) == 12);

/// Told how one archive section it waits for gets on.
class IVerodSectionLoadListener {
 public:
  virtual ~IVerodSectionLoadListener() = default;
  /// A pending allocation was made; `skipped`: the section will not be read for this listener
  /// (its resource existed, was refused, or the allocation was abandoned).
  virtual void OnAllocated(const ResolveSectionRecord& record, uint32_t key, ResolveHandle handle, bool skipped) = 0;
  /// Every byte is in and relocated.
  virtual void OnLoaded(const ResolveSectionRecord& record, uint32_t key, ResolveHandle handle) = 0;
  /// The section's resource is built.
  virtual void OnConstructed(const ResolveSectionRecord& record, uint32_t key, ResolveHandle handle) = 0;
  /// The path of the file that waits (for messages).
  virtual const char* GetPath() = 0;
};

enum class ArchiveSectionState : uint8_t {
  Idle = 0,
  AllocationPending = 1,
  Queued = 2,
  InBatch = 3,
  BeingRead = 4,
  Loaded = 5,
  Constructed = 6,
};

/// One section key of the archive section table.
struct ArchiveSection {
  static constexpr uint8_t kUrgent = 1;
  static constexpr uint8_t kOnConstructQueue = 2;
  static constexpr uint8_t kRecordKnown = 4;

  ArchiveSectionState state = ArchiveSectionState::Idle;
  uint8_t flags = 0;
  uint8_t queue = 0;  // which scheduler list holds it (internal)
  ResolveSectionRecord record{};
  ArchiveTableEntry archive{};
  SectionPatcher* patcher = nullptr;  // while a patch is applied
  SectionBatch* batch = nullptr;      // while in a batch
  uint16_t useCount = 0;
  uint16_t allocationsPending = 0;
  ResolveHandle handle = kNoResolveHandle;
  Array<IVerodSectionLoadListener*> listeners;

  bool IsUrgent() const { return (flags & kUrgent) != 0; }
  bool IsPatched() const { return (record.flags & ResolveSectionRecord::kPatched) != 0; }
  ResolveSection* Handler() const { return GetResolveSection(record.sectionType); }
};

/// Batches alive at once, at most.
inline constexpr uint32_t kMaxLiveSectionBatches = 500;
/// Non-urgent batching stops when the bytes in flight would reach this.
inline constexpr uint64_t kMaxArchiveBytesInFlight = 0x500000;
/// Largest gap between neighbouring extents read in one batch.
inline constexpr uint32_t kMaxSectionBatchGap = 0x20000;

/// The entry of a key, created idle (flags 0, handle -1, no listeners) when new.
ArchiveSection* FindOrCreateArchiveSection(uint32_t key);
/// The entry of a key, null when none.
ArchiveSection* FindArchiveSection(uint32_t key);
/// Calls `visit` with each entry of the table, in no set order, until it returns false.
void ForEachArchiveSection(bool (*visit)(ArchiveSection* entry, void* context), void* context);
/// Registers one use of a section for `listener`; true when the listener will hear more.
bool AddArchiveSection(const ResolveSectionRecord& record, const ArchiveTableEntry& archive,
                       IVerodSectionLoadListener* listener, ResolveHandle* handleOut, bool urgent);
/// Drops one use of a section (a null listener drops a use held for no file).
void ReleaseArchiveSection(uint32_t key, IVerodSectionLoadListener* listener);
/// One more use of a section held for no file.
void AddArchiveSectionUse(uint32_t key);
/// Reads a loaded section again into its resource; false when there is nothing to read.
bool ReloadArchiveSection(uint32_t key, IVerodSectionLoadListener* listener, ResolveHandle* handleOut, bool urgent);
/// Reads every constructed render resource (section type 5) again, then syncs the top.
void ReloadRenderResources();

/// Raises or lowers the hold (sections are only registered while it is raised); returns the
/// previous value.
bool SetArchiveHold(bool on);
/// One scheduler step: pending allocations, then batches of the urgent and normal read queues.
void StepArchiveScheduler();
/// Whether the scheduler still has work of its own (queues, pending lists, loads in flight).
bool IsArchiveSchedulerBusy();
/// Archive order: null entries first, then archive id, part, offset.
bool CompareArchiveSections(const ArchiveSection* a, const ArchiveSection* b);

/// Every byte of the section is in: state loaded, listeners told, queued for construction.
void MarkArchiveSectionLoaded(ArchiveSection* entry);
/// Builds the loaded sections of the construct queue, once no batch and no patcher is alive.
void ConstructLoadedArchiveSections();
/// Applies a section's relocation block; kind 2 words hold the target section's key.
void ApplyArchiveRelocations(ArchiveSection* entry, const uint8_t* block, uint32_t blockSize);

/// A section load of the loader started or ended (archive mode); the first raises the hold,
/// the last lowers it and drops the uses held back meanwhile.
void BeginArchiveLoad();
void FinishArchiveLoad();
/// Archive mode, while loads are in flight.
bool IsArchiveLoadInFlight();
/// While loads are in flight, holds one more use of a section a released file named, so a
/// load in flight that names it too does not read it again; false when not held.
bool HoldArchiveSectionWhileLoading(uint32_t key, ResolveHandle handle, uint16_t sectionType);

/// Whether section files are read in archive form (a section layer is on the stack).
bool IsArchiveSectionMode();
void SetArchiveSectionMode(bool on);

/// Fatal error for an archive section whose stored bytes contradict themselves.
[[noreturn]] void ArchiveSectionBroken(const ArchiveSection* entry, const char* what);

}  // namespace zyn
