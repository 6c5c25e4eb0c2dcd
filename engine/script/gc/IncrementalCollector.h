#pragma once
// The incremental mark-and-sweep collector. Every object owns a slot of one table; a slot
// word carries the in-use, finalized, marked, has-references and has-finalizer bits, a pin
// count (holders of the index) and a strong count (GCObjectRef holders). A cycle marks from
// the slots with strong references, finalises the unmarked objects, then sweeps them;
// each Step does at most its budget of that work. Free slots form one list in ascending
// order of runs of adjacent slots, so registration always takes the lowest free index and
// scans jump over free runs.
//
//   GarbageCollector& gc = GetGarbageCollector();   // this collector unless a fake is in force
//   gc.StartCollection();  gc.Step(100);            // the shell, once a frame
//
// Not re-entrant: a full collection asked for inside a step or a running script waits for
// the next safe point (StartCollection, Step or FlushDeferredReleases outside both).

#include <cstdint>

#include "engine/script/gc/GarbageCollector.h"
#include "engine/script/gc/PinnedIndexVector.h"

namespace zyn {

/// One slot of the object table (a runtime record).
struct GCSlot {
  uint32_t word;       // in use: flags and counts below; free: next free index * 2
  uint32_t runEnd;     // free, first of a run: one past the run's last slot
  GCObject* object;    // in use: the object, null once freed while pinned
};

/// The bits of an in-use slot word.
namespace gcslot {
constexpr uint32_t kInUse = 0x1;
constexpr uint32_t kFinalized = 0x2;
constexpr uint32_t kPinUnit = 0x4;
constexpr uint32_t kPinMask = 0xFFFC;
constexpr uint32_t kMarked = 0x10000;
constexpr uint32_t kHasReferences = 0x20000;
constexpr uint32_t kHasFinalizer = 0x40000;
constexpr uint32_t kStrongUnit = 0x80000;
constexpr uint32_t kStrongMask = 0xFFF80000;
}  // namespace gcslot

class IncrementalCollector final : public GarbageCollector {
 public:
  /// Slots of a new table; index 0 is never used.
  static constexpr uint32_t kInitialSlots = 7168;
  /// Slots added when none is free.
  static constexpr uint32_t kSlotGrowth = 1024;
  /// Entries of the mark stack; an overflow forces a rescan of all marked objects.
  static constexpr uint32_t kMarkStackSize = 512;
  /// Room the deferred-release list has from the start.
  static constexpr uint32_t kDeferredReleaseReserve = 64;

  enum class State : uint8_t { kIdle, kMarking, kSweeping };

  IncrementalCollector();
  ~IncrementalCollector() override;

  void FullCollect() override;
  void CollectUntilStable() override;
  void StartCollection() override;
  void Step(int32_t budget) override;
  void FreeNow(GCObject* object) override;
  int32_t GetLiveCount() const override { return static_cast<int32_t>(liveCount_); }
  uint32_t FirstLiveIndex() const override;
  bool Shutdown() override;
  uint32_t Register(GCObject* object, bool markIfMarking) override { return Register(object, markIfMarking, 0); }
  /// Register with the slot's has-references and has-finalizer flags (kHasReferences,
  /// kHasFinalizer) set at once.
  uint32_t Register(GCObject* object, bool markIfMarking, uint32_t traceFlags);

  /// Marks an object and queues it for tracing (see GCMark).
  void Mark(GCObject* object);
  /// The write barrier: marks the object while marking.
  void MarkIfMarking(GCObject* object) {
    if (state_ == State::kMarking) Mark(object);
  }
  /// Strong references of GCObjectRef; overflow and underflow are fatal.
  void AddStrong(GCObject* object);
  void DropStrong(GCObject* object);
  /// Pins of index holders; overflow and underflow are fatal.
  void Pin(uint32_t index);
  void Unpin(uint32_t index);
  /// Sets the has-references and has-finalizer flags of an object's slot.
  void SetTraceFlags(GCObject* object, bool hasReferences, bool hasFinalizer);

  /// ReleaseObject and FlushDeferredReleases (GCObject.h).
  void Release(GCObject* object);
  void FlushDeferred();

  State GetState() const { return state_; }
  uint32_t TableSize() const { return tableSize_; }
  /// The slot word of an index (tests and diagnostics).
  uint32_t SlotWord(uint32_t index) const { return table_[index].word; }
  /// The object of a slot in use, null for a free slot or one freed while pinned.
  GCObject* SlotObject(uint32_t index) const {
    return index < tableSize_ && (table_[index].word & gcslot::kInUse) != 0 ? table_[index].object : nullptr;
  }
  /// The run end recorded in a free slot (tests and diagnostics).
  uint32_t SlotRunEnd(uint32_t index) const { return table_[index].runEnd; }
  /// The lowest free slot, 0 when none (tests and diagnostics).
  uint32_t FreeListHead() const { return freeHead_; }
  /// The deferred-release list.
  const PinnedIndexVector& DeferredReleases() const { return deferred_; }

 private:
  bool AtSafePoint() const;
  void RunPendingFullCollection();
  void Grow();
  uint32_t FreeSlot(uint32_t index);
  /// FreeSlot for the sweep's slot at the cursor.
  uint32_t FreeSweptSlot(uint32_t index);
  void Push(uint32_t index);
  bool PopInto(uint32_t& index);
  void Trace(uint32_t index);
  uint32_t NextRoot();
  void MarkStep(int64_t& budget);
  void FinalizeStep(int64_t& budget);
  void SweepStep(int64_t& budget);
  void RunCycleToIdle();

  GCSlot* table_ = nullptr;
  uint32_t tableSize_ = 0;
  uint32_t capacity_ = 0;  // slots the table's memory holds, tableSize_ of them in use
  uint32_t freeHead_ = 0;
  uint32_t sweepHint_ = 0;
  uint32_t liveCount_ = 0;
  uint32_t cursor_ = 1;
  bool registeredDuringCycle_ = false;
  bool rescan_ = false;
  bool finalizationPass_ = false;
  uint32_t cpuMHzTimes100_ = 0;  // measured and kept; no step reads it
  State state_ = State::kIdle;
  uint32_t markStack_[kMarkStackSize] = {};
  uint32_t markStackFree_ = kMarkStackSize;  // fills from the top
  bool markStackOverflow_ = false;
  bool collectAgain_ = false;
  bool inStep_ = false;
  bool fullCollectionPending_ = false;
  PinnedIndexVector deferred_{*this};
};

/// The one real collector: every GCObject registers with it.
IncrementalCollector& RealGarbageCollector();

}  // namespace zyn
