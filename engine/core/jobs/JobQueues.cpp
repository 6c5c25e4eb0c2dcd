#include "engine/core/jobs/JobQueues.h"

#include "engine/core/ThreadName.h"
#include "engine/core/jobs/JobChainImplWithThreads.h"
#include "engine/core/jobs/JobWake.h"
#include "platform/processor/Pause.h"
#include "platform/threads/Thread.h"

namespace zyn {
namespace {

constexpr uint32_t kMainRingSize = 512;
constexpr uint32_t kSecondRingSize = 192;
constexpr uint32_t kPollsBeforeYield = 1000;

JobRingSlot gMainRingSlots[kMainRingSize];
JobRingSlot gSecondRingSlots[kSecondRingSize];
thread_local bool tIsJobWorker = false;

JobRing& MainRing() {
  static JobRing ring(gMainRingSlots, kMainRingSize);
  return ring;
}

JobRing& SecondRing() {
  static JobRing ring(gSecondRingSlots, kSecondRingSize);
  return ring;
}

// Takes the head of the main ring, else of the second ring.
bool TakeNextItem(JobRingItem& out) { return MainRing().TryPop(out) || SecondRing().TryPop(out); }

// Copies the parts of an item in use (most of a record's shared entries are not).
void CopyItem(JobRingItem& to, const JobRingItem& from) {
  to.kind = from.kind;
  to.job.CopyFrom(from.job);
  to.chain = from.chain;
}

// Positions grow without bound (64 bits never wrap), so differences are signed counts.
int64_t Distance(uint64_t from, uint64_t to) { return static_cast<int64_t>(to - from); }

}  // namespace

JobRing::JobRing(JobRingSlot* slots, uint32_t size) : slots_(slots), size_(size) {
  for (uint32_t index = 0; index < size; ++index) {
    slots[index].sequence.store(index, std::memory_order_relaxed);  // lap 0: free for position index
  }
}

bool JobRing::IsEmpty() const {
  return Distance(read_.load(std::memory_order_acquire), write_.load(std::memory_order_acquire)) <= 0;
}

bool JobRing::IsFull() const {
  // Relaxed: only a hint; TryPush decides.
  return Distance(read_.load(std::memory_order_relaxed), write_.load(std::memory_order_relaxed)) >=
         static_cast<int64_t>(Capacity());
}

bool JobRing::TryPush(const Job& job, JobChainImplWithThreads* chain) {
  uint64_t position = write_.load(std::memory_order_relaxed);
  for (;;) {
    // One slot always stays empty (at most size - 1 items): the slot after this one must
    // have been freed by the taker of its last lap. Looking at that slot rather than at
    // the read position keeps the adder off the line every taker writes.
    // Acquire: pairs with the taker's release in FreeSlot.
    if (Distance(position + 1, slots_[(position + 1) % size_].sequence.load(std::memory_order_acquire)) < 0) {
      return false;
    }
    JobRingSlot& slot = slots_[position % size_];
    // Acquire: pairs with the taker's release in FreeSlot, so its last read of the old
    // item is done before this overwrites it.
    const uint64_t sequence = slot.sequence.load(std::memory_order_acquire);
    const int64_t lag = Distance(position, sequence);
    if (lag == 0) {
      // Relaxed: the slot itself is published through its sequence below.
      if (write_.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
        slot.item.kind = JobItemKind::Run;
        slot.item.job.CopyFrom(job);
        slot.item.chain = chain;
        // Release: the item is complete before anyone sees the slot filled.
        slot.sequence.store(position + 1, std::memory_order_release);
        return true;
      }
    } else if (lag < 0) {
      return false;  // the taker of the last lap has not freed it yet: full
    } else {
      position = write_.load(std::memory_order_relaxed);  // another adder took it
    }
  }
}

void JobRing::FreeSlot(JobRingSlot& slot, uint64_t position) {
  // Locked while the sequence moves on: a taken mark must never be seen beside the next
  // lap's item (its taker would drop it), and a free claim never beside this lap's
  // (a helper would run it again). Relaxed: the claim is only ever locked by CAS.
  slot.claim.store(kClaimLocked, std::memory_order_relaxed);
  // Release: every read of the item is done before the next lap's adder may write it.
  slot.sequence.store(position + size_, std::memory_order_release);
  slot.claim.store(kClaimFree, std::memory_order_release);
}

bool JobRing::TryPop(JobRingItem& out) {
  uint64_t position = read_.load(std::memory_order_relaxed);
  for (;;) {
    JobRingSlot& slot = slots_[position % size_];
    // Acquire: pairs with the adder's release, so the item is complete.
    const uint64_t sequence = slot.sequence.load(std::memory_order_acquire);
    const int64_t lag = Distance(position + 1, sequence);
    if (lag < 0) return false;  // not filled yet: empty
    if (lag > 0) {
      position = read_.load(std::memory_order_relaxed);  // another taker took it
      continue;
    }
    if (!read_.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) continue;
    // The slot is this thread's now, except that a helper may be reading it or have run
    // it: lock the claim, or find it taken.
    for (;;) {
      uint32_t claim = kClaimFree;
      // Acquire: pairs with a helper's release of the claim.
      if (slot.claim.compare_exchange_weak(claim, kClaimLocked, std::memory_order_acquire,
                                           std::memory_order_acquire)) {
        CopyItem(out, slot.item);
        FreeSlot(slot, position);
        return true;
      }
      if (claim == kClaimTaken) break;
      platform::SpinPause();  // a helper is looking at the item
    }
    FreeSlot(slot, position);
    position = read_.load(std::memory_order_relaxed);
  }
}

void JobRing::DropTakenAtHead() {
  uint64_t position = read_.load(std::memory_order_relaxed);
  for (;;) {
    JobRingSlot& slot = slots_[position % size_];
    if (slot.sequence.load(std::memory_order_acquire) != position + 1) return;
    // Acquire: taken is final for this lap; only the thread that moves the head past it
    // frees the slot.
    if (slot.claim.load(std::memory_order_acquire) != kClaimTaken) return;
    if (read_.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
      FreeSlot(slot, position);
      ++position;
    }
  }
}

bool JobRing::TakeIfChains(uint64_t position, const JobChainImplWithThreads* chain, JobRingItem& out) {
  JobRingSlot& slot = slots_[position % size_];
  uint32_t claim = kClaimFree;
  if (slot.claim.load(std::memory_order_relaxed) != kClaimFree ||
      !slot.claim.compare_exchange_strong(claim, kClaimLocked, std::memory_order_acquire)) {
    return false;
  }
  // Under the claim the slot cannot be freed, so the item stays as it is while read.
  const bool mine = slot.sequence.load(std::memory_order_acquire) == position + 1 && slot.item.chain == chain &&
                    slot.item.kind == JobItemKind::Run;
  if (mine) CopyItem(out, slot.item);
  // Release: the copy is done before a taker frees the slot.
  slot.claim.store(mine ? kClaimTaken : kClaimFree, std::memory_order_release);
  return mine;
}

bool JobRing::TakeChainItem(const JobChainImplWithThreads* chain, JobRingItem& out) {
  DropTakenAtHead();
  const uint64_t end = write_.load(std::memory_order_acquire);
  for (uint64_t position = read_.load(std::memory_order_acquire); Distance(position, end) > 0; ++position) {
    if (TakeIfChains(position, chain, out)) {
      DropTakenAtHead();
      return true;
    }
  }
  return false;
}

bool JobRing::TakeNewestChainItem(const JobChainImplWithThreads* chain, JobRingItem& out, uint64_t& below) {
  const uint64_t written = write_.load(std::memory_order_acquire);
  const uint64_t begin = read_.load(std::memory_order_acquire);
  for (uint64_t position = written < below ? written : below; Distance(begin, position) > 0;) {
    --position;
    if (TakeIfChains(position, chain, out)) {
      below = position;
      return true;
    }
  }
  return false;
}

void JobRing::Clear() {
  JobRingItem dropped;
  while (TryPop(dropped)) {
  }
}

JobRing& GetJobRing(uint32_t ring) { return ring == 0 ? MainRing() : SecondRing(); }

bool IsJobWorkerThread() { return tIsJobWorker; }

void RunJobItem(JobRingItem& item) {
  if (item.kind != JobItemKind::Run) return;
  item.job.run(&item.job);
  item.chain->FinishItem();
}

void WaitForJobQueueRoom(const JobRing* ring, const JobChainImplWithThreads* chain) {
  // Running a queued item first makes room twice as fast as waiting for the workers
  // alone, and keeps this thread off the lines they are working on.
  JobRingItem item;
  const bool taken = tIsJobWorker ? TakeNextItem(item)
                                  : MainRing().TakeChainItem(chain, item) || SecondRing().TakeChainItem(chain, item);
  if (taken) {
    RunJobItem(item);
    return;
  }
  if (ring != nullptr) {
    for (uint32_t poll = 0; poll < kPollsBeforeYield; ++poll) {
      if (!ring->IsFull()) return;
      platform::SpinPause();
    }
  }
  platform::YieldThread();
}

uint32_t JobWorkerMain(void* workerIndex) {
  SetThreadName(platform::GetCurrentThreadId(), "zynMulticore");
  const uint32_t worker = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(workerIndex));
  tIsJobWorker = true;
  JobRingItem item;
  JobWake& wake = GetJobWake();
  while (!JobWorkersStopping()) {
    bool taken = TakeNextItem(item);
    // Idle workers look less and less often, so that a few of them polling do not slow
    // down the adder, whose every item moves the lines they look at; no more of them look
    // than the process has processors to spare.
    if (!taken && wake.TryBeginSpin(GetJobSpinBudget().spinners)) {
      taken = SpinForJobs([&item] { return TakeNextItem(item); });
      wake.EndSpin();
    }
    if (!taken) {
      wake.PrepareToSleep(worker);
      taken = TakeNextItem(item);
      if (taken || JobWorkersStopping()) {
        wake.CancelSleep(worker);
      } else {
        wake.Sleep(worker);
      }
    }
    // Adders wake nobody while a worker spins, counting on it to take their item; when
    // more items wait than the spinners took, each taker hands one on to a sleeper, while
    // the processors have room for another worker. A spinner's look after it registered to
    // sleep counts too: several adds may each have counted on it, and it takes only one.
    if (taken && wake.ShouldHandOn() && !(MainRing().IsEmpty() && SecondRing().IsEmpty())) wake.Wake(1);
    if (taken) RunJobItem(item);
  }
  return 1;
}

void ClearJobRings() {
  MainRing().Clear();
  SecondRing().Clear();
}

}  // namespace zyn
