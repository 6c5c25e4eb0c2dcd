#pragma once
// Where idle workers wait. A worker that finds both rings empty first spins, looking
// again now and then, and when nothing comes registers as a sleeper, looks once more
// and sleeps until woken. A thread that put items in a ring wakes sleepers only for the
// items no spinning worker will take, so a busy system pays a load and a fence per item,
// not a system call. Internal to the job system.
//
//   wake.BeginSpin();  ...look for items...  wake.EndSpin();
//   if (found && wake.HasSleepers() && items remain) wake.Wake(1);  // hand work on
//   const uint32_t epoch = wake.PrepareToSleep();     // nothing found
//   if (found an item after all) wake.CancelSleep(); else wake.Sleep(epoch);
//   ...
//   put items; wake.Wake(count);                       // adder

#include <atomic>
#include <cstdint>

namespace zyn {

class JobWake {
 public:
  /// Wakes sleepers for count new items, less the workers spinning for items.
  void Wake(uint32_t count);
  /// Wakes every sleeper and every worker about to sleep.
  void WakeAll();
  /// The caller spins for items; adders count on it to take one.
  void BeginSpin() { spinners_.fetch_add(1, std::memory_order_seq_cst); }
  /// The caller stopped spinning.
  void EndSpin() { spinners_.fetch_sub(1, std::memory_order_seq_cst); }
  /// True when some worker sleeps (a hint).
  bool HasSleepers() const { return sleepers_.load(std::memory_order_relaxed) != 0; }
  /// Registers the caller as a sleeper; returns the wake epoch to sleep on. The caller
  /// then looks for work once more before it sleeps.
  uint32_t PrepareToSleep();
  /// Unregisters without sleeping.
  void CancelSleep();
  /// Sleeps until a wake after PrepareToSleep (at once when one came), then unregisters.
  void Sleep(uint32_t epoch);

 private:
  alignas(64) std::atomic<uint32_t> spinners_{0};
  alignas(64) std::atomic<uint32_t> sleepers_{0};
  std::atomic<uint32_t> epoch_{0};
};

}  // namespace zyn
