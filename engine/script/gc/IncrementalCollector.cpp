/*
 * Collects in budgeted steps that Step drives through marking, finalization and sweeping, with
 * cursor_ keeping the place in the slot table between calls. Register takes slots from a sorted
 * free list and FreeSlot returns them, and scans use its runs to jump over gaps. The mark is kept
 * twice, in the slot word and in the object's own word, and both must change together. Finalizers
 * and destructors can register objects and so move the table, so a slot reference must not be used
 * after such a call.
 */
#include "engine/script/gc/IncrementalCollector.h"

#include <cstring>
#include <limits>
#include <new>

#include "engine/core/FatalError.h"
#include "engine/core/log/Log.h"
#include "engine/core/time/Clock.h"
#include "engine/script/gc/GCObject.h"
#include "engine/script/execution/ScriptRunNesting.h"

namespace zyn {

using namespace gcslot;

// The collector's access to the table word an object carries.
class GarbageCollectorTable {
 public:
  static uint32_t& Word(GCObject* object) { return object->tableWord_; }
};

namespace {

bool IsFree(const GCSlot& slot) { return (slot.word & kInUse) == 0; }
uint32_t NextFree(const GCSlot& slot) { return slot.word >> 1; }
uint32_t& ObjectWord(GCObject* object) { return GarbageCollectorTable::Word(object); }

}  // namespace

IncrementalCollector::IncrementalCollector() : cpuMHzTimes100_(MeasureCpuMHz() * 100) {
  deferred_.Reserve(kDeferredReleaseReserve);
}

IncrementalCollector::~IncrementalCollector() { delete[] table_; }

// Links the new slots into one ascending free run whose last slot points to 0. Slot 0 is left out
// because index 0 stands for none in the free list, the sweep hint and the scan results.
void IncrementalCollector::Grow() {
  const uint32_t first = tableSize_ == 0 ? 1 : tableSize_;
  const uint32_t size = tableSize_ == 0 ? kInitialSlots : tableSize_ + kSlotGrowth;
  // Growing from 7168 slots to 8192 allocates 10752, so the next two blocks, to 9216 and 10240,
  // need no copy.
  if (size > capacity_) {
    // The memory grows by half again, so a table that keeps growing is not copied at every block.
    const uint32_t capacity = size > capacity_ + capacity_ / 2 ? size : capacity_ + capacity_ / 2;
    auto* table = new (std::nothrow) GCSlot[capacity]();
    if (table == nullptr) FatalError("Garbage collector: the object table cannot grow to %u slots", size);
    if (tableSize_ != 0) memcpy(table, table_, tableSize_ * sizeof(GCSlot));
    delete[] table_;
    table_ = table;
    capacity_ = capacity;
  }
  for (uint32_t i = first; i < size; ++i) table_[i] = GCSlot{(i + 1 < size ? i + 1 : 0) << 1, 0, nullptr};
  table_[first].runEnd = size;
  tableSize_ = size;
  freeHead_ = first;  // only called with no free slot left
}

uint32_t IncrementalCollector::Register(GCObject* object, bool markIfMarking, uint32_t traceFlags) {
  if (freeHead_ == 0) Grow();
  const uint32_t index = freeHead_;
  GCSlot& slot = table_[index];
  const uint32_t next = NextFree(slot);
  // The run loses its first slot, so the next one takes over the run end: taking 5 from the run 5
  // to 7 leaves slot 6 with the end 8.
  if (next == index + 1) table_[next].runEnd = slot.runEnd;
  freeHead_ = next;

  ++liveCount_;
  registeredDuringCycle_ = true;

  bool marked = false;
  if (state_ == State::kMarking) {
    // The newborn is marked without being pushed; what it stores later through traced stores is
    // marked by the write barrier.
    marked = markIfMarking;
  } else if (state_ == State::kSweeping) {
    marked = index >= cursor_;  // the sweep has not reached it: it only unmarks it
  }
  slot = GCSlot{kInUse | (marked ? kMarked : 0) | (traceFlags & (kHasReferences | kHasFinalizer)), 0, object};
  ObjectWord(object) = index * 2 | (marked ? 1 : 0);

  // The hint names a free run at or behind the cursor. When its first slot is taken, the new list
  // head replaces it only if it lies there too.
  if (state_ == State::kSweeping && index == sweepHint_) {
    sweepHint_ = freeHead_ != 0 && freeHead_ <= cursor_ ? freeHead_ : 0;
  }
  return index;
}

void IncrementalCollector::SetTraceFlags(GCObject* object, bool hasReferences, bool hasFinalizer) {
  uint32_t& word = table_[object->TableIndex()].word;
  word &= ~(kHasReferences | kHasFinalizer);
  word |= (hasReferences ? kHasReferences : 0) | (hasFinalizer ? kHasFinalizer : 0);
}

void IncrementalCollector::Push(uint32_t index) {
  if (markStackFree_ == 0) {
    markStackOverflow_ = true;  // the finalization pass finds it and rescans
    return;
  }
  markStack_[--markStackFree_] = index;
}

bool IncrementalCollector::PopInto(uint32_t& index) {
  if (markStackFree_ == kMarkStackSize) return false;
  index = markStack_[markStackFree_++];
  return true;
}

// Tests the bit in the object's own word, so a repeated or cyclic reference ends here. Tracing
// waits for a later pop, which keeps long object chains off the call stack.
void IncrementalCollector::Mark(GCObject* object) {
  if (object == nullptr || (ObjectWord(object) & 1) != 0) return;
  ObjectWord(object) |= 1;
  const uint32_t index = object->TableIndex();
  table_[index].word |= kMarked;
  Push(index);
}

void IncrementalCollector::AddStrong(GCObject* object) {
  uint32_t& word = table_[object->TableIndex()].word;
  // The strong count fills the top 13 bits; adding to 8191 would wrap it to 0 and lose the root.
  if ((word & kStrongMask) == kStrongMask) {
    FatalError("GCObjectRef: too many strong references to %s (slot %u)", object->GetTypeName(), object->TableIndex());
  }
  word += kStrongUnit;
}

void IncrementalCollector::DropStrong(GCObject* object) {
  uint32_t& word = table_[object->TableIndex()].word;
  if ((word & kStrongMask) == 0) {
    FatalError("GCObjectRef: strong reference dropped from %s without one (slot %u)", object->GetTypeName(),
               object->TableIndex());
  }
  word -= kStrongUnit;
  // The cycle may have passed its roots: once it ends, another decides about the object.
  if ((word & kStrongMask) == 0 && state_ != State::kIdle) collectAgain_ = true;
}

void IncrementalCollector::Pin(uint32_t index) {
  uint32_t& word = table_[index].word;
  // Pins have the 14 bits below kMarked, so going past 16383 would carry into the mark bit.
  if ((word & kPinMask) == kPinMask) FatalError("Garbage collector: too many pins on slot %u", index);
  word += kPinUnit;
}

void IncrementalCollector::Unpin(uint32_t index) {
  uint32_t& word = table_[index].word;
  if ((word & kPinMask) == 0) FatalError("Garbage collector: slot %u unpinned without a pin", index);
  word -= kPinUnit;
}

void IncrementalCollector::StartCollection() {
  RunPendingFullCollection();
  if (state_ != State::kIdle) return;
  state_ = State::kMarking;
  cursor_ = 1;
  rescan_ = false;
  finalizationPass_ = false;
}

void IncrementalCollector::Trace(uint32_t index) {
  const GCSlot& slot = table_[index];
  if ((slot.word & kHasReferences) != 0 && slot.object != nullptr) slot.object->Mark();
}

// Advances the cursor to the next slot to trace and returns 0 at the table's end. Normally only
// unmarked slots with a strong count qualify; in a rescan marked slots are returned too, so that
// children missed by a full stack are reached.
uint32_t IncrementalCollector::NextRoot() {
  while (cursor_ < tableSize_) {
    GCSlot& slot = table_[cursor_];
    if (IsFree(slot)) {
      cursor_ = slot.runEnd;
      continue;
    }
    const uint32_t index = cursor_++;
    if (slot.object == nullptr) continue;
    if ((slot.word & kMarked) == 0) {
      if ((slot.word & kStrongMask) == 0) continue;
      slot.word |= kMarked;
      ObjectWord(slot.object) |= 1;
      return index;
    }
    if (rescan_) return index;
  }
  return 0;
}

void IncrementalCollector::MarkStep(int64_t& budget) {
  while (budget > 0) {
    uint32_t index = 0;
    if (!PopInto(index)) {
      index = NextRoot();
      if (index == 0) {
        cursor_ = 1;
        finalizationPass_ = true;
        return;
      }
    }
    // FreeNow may have freed the slot between steps while its index was still on the stack.
    if (IsFree(table_[index])) continue;
    Trace(index);
    --budget;
  }
}

// Runs while the state is still kMarking, so an object that a finalizer stores through the write
// barrier is marked and escapes the sweep. Sweeping starts only once the stack is empty, no
// overflow is noted and the cursor has passed the last slot.
void IncrementalCollector::FinalizeStep(int64_t& budget) {
  while (budget > 0) {
    if (markStackOverflow_) {
      // Objects went unpushed: trace every marked object again before anything is freed.
      markStackOverflow_ = false;
      finalizationPass_ = false;
      rescan_ = true;
      cursor_ = 1;
      return;
    }
    uint32_t index = 0;
    if (PopInto(index)) {  // objects a finalizer brought back
      if (IsFree(table_[index])) continue;
      Trace(index);
      --budget;
      continue;
    }
    if (cursor_ >= tableSize_) {
      rescan_ = false;
      finalizationPass_ = false;
      cursor_ = 1;
      sweepHint_ = 0;
      state_ = State::kSweeping;
      return;
    }
    GCSlot& slot = table_[cursor_];
    if (IsFree(slot)) {
      cursor_ = slot.runEnd;
      continue;
    }
    ++cursor_;
    if ((slot.word & (kMarked | kFinalized)) != 0) continue;
    // Set before the call and kept while the slot is in use, so later passes skip an object that
    // was brought back.
    slot.word |= kFinalized;
    if ((slot.word & kHasFinalizer) != 0 && slot.object != nullptr) slot.object->Finalize();
    --budget;
  }
}

void IncrementalCollector::SweepStep(int64_t& budget) {
  while (budget > 0 && cursor_ < tableSize_) {
    GCSlot& slot = table_[cursor_];
    if (IsFree(slot)) {
      if (sweepHint_ == 0 || table_[sweepHint_].runEnd <= cursor_) sweepHint_ = cursor_;
      cursor_ = slot.runEnd;
      continue;
    }
    --budget;
    if ((slot.word & kMarked) != 0) {
      slot.word &= ~kMarked;
      // A bit left set here would make Mark return early in the next cycle, and the object could
      // be freed while reachable.
      if (slot.object != nullptr) ObjectWord(slot.object) &= ~1u;
      ++cursor_;
      continue;
    }
    GCObject* object = slot.object;
    if ((slot.word & kPinMask) == 0) {
      const uint32_t run = FreeSweptSlot(cursor_);
      cursor_ = table_[run].runEnd;
    } else {
      slot.object = nullptr;  // the slot waits for its pins to go
      ++cursor_;
    }
    delete object;  // may register or release objects: the slot work is done
  }
  if (cursor_ >= tableSize_) {
    state_ = State::kIdle;
    // The new cycle starts inside this step, so a loop waiting for kIdle runs it as well.
    if (collectAgain_) {
      collectAgain_ = false;
      StartCollection();
    }
  }
}

uint32_t IncrementalCollector::FreeSweptSlot(uint32_t index) {
  // Mostly the slot just behind the free run the hint starts: that run takes it in.
  const uint32_t run = sweepHint_;
  if (run == 0 || table_[run].runEnd != index) return FreeSlot(index);
  --liveCount_;
  uint32_t runEnd = index + 1;
  if (runEnd < tableSize_ && IsFree(table_[runEnd])) runEnd = table_[runEnd].runEnd;
  // With a hint run 3 to 4 and index 5, slot 4 hands its link to slot 5 and then points to 5; the
  // run's end becomes 6, or that of a free run starting at 6.
  GCSlot& last = table_[index - 1];
  table_[index] = GCSlot{last.word, runEnd, nullptr};  // the run's link to the next run moves here
  last.word = index << 1;
  table_[run].runEnd = runEnd;
  return run;
}

// Puts a slot back at its sorted place, joins it to free neighbours and returns the first slot of
// the resulting run. With free runs 3 to 4 and 9, freeing 5 moves the first run's end to 6, while
// freeing 8 makes a run 8 to 9 linked after slot 4.
uint32_t IncrementalCollector::FreeSlot(uint32_t index) {
  --liveCount_;
  uint32_t runEnd = index + 1;
  if (runEnd < tableSize_ && IsFree(table_[runEnd])) runEnd = table_[runEnd].runEnd;
  uint32_t result = index;
  if (freeHead_ == 0 || index < freeHead_) {
    table_[index] = GCSlot{freeHead_ << 1, runEnd, nullptr};
    freeHead_ = index;
  } else {
    // The run before the slot: from the sweep's hint when it lies before, else from the head.
    const bool sweeping = state_ == State::kSweeping;
    uint32_t run = sweeping && sweepHint_ != 0 && sweepHint_ < index ? sweepHint_ : freeHead_;
    uint32_t last = table_[run].runEnd - 1;
    uint32_t next = NextFree(table_[last]);
    while (next != 0 && next < index) {
      run = next;
      last = table_[run].runEnd - 1;
      next = NextFree(table_[last]);
    }
    table_[index] = GCSlot{next << 1, runEnd, nullptr};
    table_[last].word = index << 1;
    if (index == last + 1) {
      table_[run].runEnd = runEnd;
      result = run;
    }
  }
  // The + 1 covers a slot freed directly before the hint's run: with the hint at 6, freeing 5
  // moves it to the start of the joined run.
  if (state_ == State::kSweeping && (sweepHint_ == 0 || index + 1 >= sweepHint_) && index <= cursor_) {
    sweepHint_ = result;
  }
  return result;
}

void IncrementalCollector::Step(int32_t budget) {
  // Comes before inStep_ is set, since inside a step the full collection would only be deferred
  // again.
  RunPendingFullCollection();
  if (inStep_) return;  // a finalizer or destructor asking for more work waits
  inStep_ = true;
  int64_t left = budget;
  while (state_ != State::kIdle && left > 0) {
    if (state_ == State::kSweeping) {
      SweepStep(left);
    } else if (finalizationPass_) {
      FinalizeStep(left);
    } else {
      MarkStep(left);
    }
  }
  inStep_ = false;
}

// Must not be called inside a step: Step would return at once and the loop would never end.
void IncrementalCollector::RunCycleToIdle() {
  while (state_ != State::kIdle) Step(std::numeric_limits<int32_t>::max());
}

bool IncrementalCollector::AtSafePoint() const { return !inStep_ && GetScriptRunNesting() == 0; }

void IncrementalCollector::RunPendingFullCollection() {
  if (!fullCollectionPending_ || !AtSafePoint()) return;
  fullCollectionPending_ = false;
  FullCollect();
}

void IncrementalCollector::FullCollect() {
  if (!AtSafePoint()) {
    fullCollectionPending_ = true;  // values on the script stacks are not traced yet
    return;
  }
  fullCollectionPending_ = false;
  // A cycle already under way may have marked objects that became unreachable since, so it is
  // finished and a whole one follows.
  bool wasUnderWay = state_ != State::kIdle;
  StartCollection();
  registeredDuringCycle_ = false;
  for (;;) {
    RunCycleToIdle();
    if (!registeredDuringCycle_ && !wasUnderWay) return;
    registeredDuringCycle_ = false;
    wasUnderWay = false;
    StartCollection();
  }
}

void IncrementalCollector::CollectUntilStable() {
  int32_t before = -1;
  while (liveCount_ != 0 && GetLiveCount() != before) {
    before = GetLiveCount();
    FullCollect();
    if (!AtSafePoint()) return;
  }
}

void IncrementalCollector::FreeNow(GCObject* object) {
  if (object == nullptr) return;
  const uint32_t index = object->TableIndex();
  GCSlot& slot = table_[index];
  if (slot.object != object) return;
  ObjectWord(object) &= ~1u;
  slot.word = (slot.word & ~kMarked) | kFinalized;
  if ((slot.word & kHasFinalizer) != 0) object->Finalize();
  // Indexed afresh, because Finalize may have registered objects and moved the table. Clearing the
  // pointer before the delete makes a nested FreeNow for the same object return early.
  table_[index].object = nullptr;
  delete object;
  // A pinned slot stays in use without an object until a sweep finds it unpinned.
  if ((table_[index].word & kPinMask) == 0) FreeSlot(index);
}

uint32_t IncrementalCollector::FirstLiveIndex() const {
  for (uint32_t i = 1; i < tableSize_;) {
    if (IsFree(table_[i])) {
      i = table_[i].runEnd;
      continue;
    }
    return i;
  }
  return 0;
}

bool IncrementalCollector::Shutdown() {
  if (liveCount_ != 0) FullCollect();
  if (liveCount_ != 0) {
    Log("[Script] collector shut down with %u objects live, first in slot %u", liveCount_, FirstLiveIndex());
    return false;
  }
  delete[] table_;
  table_ = nullptr;
  tableSize_ = 0;
  capacity_ = 0;
  freeHead_ = 0;
  markStackFree_ = kMarkStackSize;
  return true;
}

void IncrementalCollector::Release(GCObject* object) {
  if (object == nullptr) return;
  object->StopForRelease();
  if (GetScriptRunNesting() == 0) {
    FreeNow(object);
  } else {
    // The index is queued, and its pin keeps the slot from being reused until FlushDeferred runs.
    deferred_.Push(object->TableIndex());
  }
}

void IncrementalCollector::FlushDeferred() {
  if (GetScriptRunNesting() != 0) return;
  uint32_t count = 0;
  uint32_t* entries = deferred_.TakeEntries(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t index = entries[i];
    // Comes first, as FreeNow frees the slot only when no pin is left. An object released twice
    // has two pins: the first entry destroys it and leaves the slot empty, the second only unpins.
    Unpin(index);
    const GCSlot& slot = table_[index];
    // A slot already finalized or emptied is left to the sweep, which frees it once unpinned.
    if ((slot.word & kFinalized) == 0 && slot.object != nullptr) FreeNow(slot.object);
  }
  delete[] entries;
  RunPendingFullCollection();
}

IncrementalCollector& RealGarbageCollector() {
  // Never destroyed: statics may hold objects and references until the very end.
  static IncrementalCollector* collector = new IncrementalCollector;
  return *collector;
}

ServiceSlot<GarbageCollector>& GarbageCollectorSlot() {
  static ServiceSlot<GarbageCollector> slot(RealGarbageCollector(), ServiceDefault::kReal);
  return slot;
}

GarbageCollector& GetGarbageCollector() { return GarbageCollectorSlot().Get(); }

}  // namespace zyn
