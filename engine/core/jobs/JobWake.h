#pragma once
// The counting semaphore the workers wait on: one unit per item put in a ring. A waiter
// spins a little before it sleeps, because in a busy frame the next item usually comes
// within microseconds, and sleeping and waking costs more than that. Internal to the job
// system.

#include <atomic>
#include <cstdint>

namespace zyn {

class JobWake {
 public:
  /// Adds count units and wakes as many sleepers; false (no change) past the maximum.
  bool Release(int32_t count);
  /// Takes one unit, spinning, then sleeping until there is one.
  void Acquire();
  /// The units not yet taken.
  int32_t Count() const { return count_.load(std::memory_order_relaxed); }

 private:
  static constexpr int32_t kMaximum = 0x7FFFFFFF;
  std::atomic<int32_t> count_{0};
};

}  // namespace zyn
