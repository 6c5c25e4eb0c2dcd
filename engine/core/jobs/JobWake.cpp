#include "engine/core/jobs/JobWake.h"

#include <bit>

#include "engine/core/jobs/FullBarrier.h"

namespace zyn {
namespace {

uint64_t SleeperBit(uint32_t sleeper) { return uint64_t{1} << sleeper; }

}  // namespace

bool JobWake::TakeAndWake(uint32_t sleeper) {
  const uint64_t bit = SleeperBit(sleeper);
  // Acq_rel: the sleeper's registration is seen, and only one waker takes the bit.
  if ((sleeping_.fetch_and(~bit, std::memory_order_acq_rel) & bit) == 0) return false;
  Bed& bed = beds_[sleeper];
  // Release: what the waker published before is visible to the woken worker.
  bed.woken.store(1, std::memory_order_release);
  bed.woken.notify_one();
  return true;
}

void JobWake::AwaitWake(Bed& bed) {
  // Acquire: pairs with the waker's store.
  while (bed.woken.load(std::memory_order_acquire) == 0) bed.woken.wait(0, std::memory_order_acquire);
}

void JobWake::Wake(uint32_t count) { WakeUpTo(count, false); }

void JobWake::WakeBeyondRunners(uint32_t count) { WakeUpTo(count, true); }

uint32_t JobWake::Awake(uint64_t sleeping) const {
  const uint32_t asleep = static_cast<uint32_t>(std::popcount(sleeping));
  const uint32_t workers = workers_.load(std::memory_order_relaxed);
  return workers > asleep ? workers - asleep : 0;
}

void JobWake::WakeUpTo(uint32_t count, bool beyondRunners) {
  // Seq_cst fence: the items just published are ordered before the look at the spinners
  // and sleepers, as a worker's end of spinning and registration are ordered before its
  // last look at the rings; so either that worker finds the items or this finds it.
  FullBarrier();
  // The sleepers first: in a busy system nobody sleeps and their line stays unchanged,
  // while the spinners' line changes with every idle moment of a worker.
  uint64_t sleeping = sleeping_.load(std::memory_order_relaxed);
  if (count == 0 || sleeping == 0) return;
  const uint32_t spinners = spinners_.load(std::memory_order_relaxed);
  if (count <= spinners) return;
  count -= spinners;
  uint32_t most = runners_;
  if (!beyondRunners) {
    // An awake worker that is about to sleep looks at the rings once more after it
    // registers, so it is never counted on for items it cannot see.
    const uint32_t awake = Awake(sleeping);
    if (awake >= runners_) return;
    most = runners_ - awake;
  }
  if (count > most) count = most;
  while (count != 0 && sleeping != 0) {
    const uint32_t sleeper = static_cast<uint32_t>(std::countr_zero(sleeping));
    if (TakeAndWake(sleeper)) --count;
    sleeping = sleeping_.load(std::memory_order_relaxed);
  }
}

bool JobWake::ShouldHandOn() const {
  const uint64_t sleeping = sleeping_.load(std::memory_order_relaxed);
  return sleeping != 0 && Awake(sleeping) < runners_;
}

void JobWake::WakeAll() {
  FullBarrier();
  for (uint64_t sleeping = sleeping_.load(std::memory_order_relaxed); sleeping != 0;
       sleeping = sleeping_.load(std::memory_order_relaxed)) {
    TakeAndWake(static_cast<uint32_t>(std::countr_zero(sleeping)));
  }
}

void JobWake::PrepareToSleep(uint32_t sleeper) {
  // Relaxed: no waker can touch the bed before the bit below is set, and the last one to
  // set it was awaited before this worker went on.
  beds_[sleeper].woken.store(0, std::memory_order_relaxed);
  sleeping_.fetch_or(SleeperBit(sleeper), std::memory_order_seq_cst);
  FullBarrier();  // pairs with the fence in Wake
}

void JobWake::CancelSleep(uint32_t sleeper) {
  const uint64_t bit = SleeperBit(sleeper);
  if ((sleeping_.fetch_and(~bit, std::memory_order_acq_rel) & bit) != 0) return;
  // A waker took the bit first: its wake lands before the bed is used again.
  AwaitWake(beds_[sleeper]);
}

void JobWake::Sleep(uint32_t sleeper) { AwaitWake(beds_[sleeper]); }

}  // namespace zyn
