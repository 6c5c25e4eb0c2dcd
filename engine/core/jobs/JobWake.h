#pragma once
// Where idle workers wait. A worker that finds both rings empty first spins, looking
// again now and then, and when nothing comes registers as a sleeper, looks once more
// and sleeps until woken. A thread that put items in a ring wakes sleepers only for the
// items no spinning worker will take, so a busy system pays a load and a fence per item,
// not a system call. Internal to the job system.
//
//   if (wake.TryBeginSpin(most)) { ...look for items...  wake.EndSpin(); }
//   if (found && wake.HasSleepers() && items remain) wake.Wake(1);  // hand work on
//   wake.PrepareToSleep(worker);                        // nothing found
//   if (found an item after all) wake.CancelSleep(worker); else wake.Sleep(worker);
//   ...
//   put items; wake.Wake(count);                        // adder
//
// A machine may give the process fewer processors than it has workers: waking a worker for
// every item then only makes the awake ones take turns on the processors with the adder, a
// switch and a system call each, and the adder's turns are the ones the frame waits for. So
// a wake wakes nobody while as many workers are awake as may run at once (the runners), and
// at most that many in one call; an awake worker takes the items as it finishes, and one
// that is about to sleep looks once more after registering, as above. A worker adding items
// may go on to wait for them while it counts as awake, so its adds wake sleepers whatever
// the number awake (WakeBeyondRunners).
//
// Each sleeper has a bed of its own and a bit in the sleeping mask. A waker takes the
// bit before it wakes the bed, so each sleeper is woken once and a wake on its way is
// never counted as a sleeper still waiting: a thread adding many items makes one system
// call per sleeper it needs, not one per item until the sleepers get to run.

#include <atomic>
#include <cstdint>

namespace zyn {

class JobWake {
 public:
  /// Workers that can sleep here, numbered from 0.
  static constexpr uint32_t kMaxSleepers = 64;

  /// For `workers` workers (numbered from 0) of which at most `runners` are worth running at
  /// once (at least 1 is used).
  explicit JobWake(uint32_t workers = kMaxSleepers, uint32_t runners = kMaxSleepers)
      : runners_(runners > 0 ? runners : 1), workers_(workers) {}
  /// The workers that really run, once they are started (a thread may fail to start; one
  /// counted but never running would pass for awake for good).
  void SetWorkers(uint32_t workers) { workers_.store(workers, std::memory_order_relaxed); }

  /// Wakes sleepers for count new items, less the workers spinning for items, while fewer
  /// than the runners are awake, and no more than make them up.
  void Wake(uint32_t count);
  /// As Wake, but whatever the number awake (at most the runners in one call): for a worker
  /// adding items, which may wait for them next.
  void WakeBeyondRunners(uint32_t count);
  /// Wakes every sleeper; a worker about to sleep must check its stop flag after
  /// PrepareToSleep.
  void WakeAll();
  /// The caller spins for items, unless `most` workers already do (false); adders count
  /// on each spinner to take one.
  bool TryBeginSpin(uint32_t most) {
    uint32_t spinning = spinners_.load(std::memory_order_relaxed);
    do {
      if (spinning >= most) return false;
    } while (!spinners_.compare_exchange_weak(spinning, spinning + 1, std::memory_order_seq_cst,
                                              std::memory_order_relaxed));
    return true;
  }
  /// The caller stopped spinning.
  void EndSpin() { spinners_.fetch_sub(1, std::memory_order_seq_cst); }
  /// True when some worker sleeps (a hint).
  bool HasSleepers() const { return sleeping_.load(std::memory_order_relaxed) != 0; }
  /// True when a worker that took an item while more wait should wake a sleeper for them:
  /// some worker sleeps and fewer than the runners are awake (a hint).
  bool ShouldHandOn() const;
  /// Registers worker `sleeper` as sleeping. The caller then looks for work once more
  /// before it sleeps.
  void PrepareToSleep(uint32_t sleeper);
  /// Unregisters without sleeping; a wake already on its way to the caller is used up.
  void CancelSleep(uint32_t sleeper);
  /// Sleeps until a waker picks the caller (at once when one already has).
  void Sleep(uint32_t sleeper);

 private:
  struct alignas(64) Bed {
    std::atomic<uint32_t> woken{0};  // set by the waker that took this sleeper's bit
  };

  /// Takes the sleeper's bit (false when another waker already has) and wakes it.
  bool TakeAndWake(uint32_t sleeper);
  /// Wake and WakeBeyondRunners.
  void WakeUpTo(uint32_t count, bool beyondRunners);
  /// Workers not registered as sleeping, of the mask read.
  uint32_t Awake(uint64_t sleeping) const;
  static void AwaitWake(Bed& bed);

  const uint32_t runners_;
  std::atomic<uint32_t> workers_;  // relaxed: a count, read as a hint like the mask
  alignas(64) std::atomic<uint32_t> spinners_{0};
  alignas(64) std::atomic<uint64_t> sleeping_{0};  // bit n: worker n sleeps
  Bed beds_[kMaxSleepers];
};

}  // namespace zyn
