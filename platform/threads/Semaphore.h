#pragma once
// A counting semaphore with a maximum count. The count is one atomic word: a release or an
// acquire that finds a unit takes no lock and wakes nobody while no thread waits; only a
// thread that must wait, and a release that sees one waiting, take the lock.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/threads/Event.h"

namespace platform {

class Semaphore {
 public:
  Semaphore(int32_t initialCount, int32_t maximumCount);
  Semaphore(const Semaphore&) = delete;
  Semaphore& operator=(const Semaphore&) = delete;

  /// Adds count; false (and no change) when that would pass the maximum.
  bool Release(int32_t count = 1);
  /// Takes one unit, waiting until one is there; false on time-out.
  bool Acquire(uint32_t timeoutMs = kWaitForever);
  /// Takes one unit when there is one, without waiting or locking; false when there is none.
  bool TryAcquire() { return TryTake(); }
  /// The current count (for tests and diagnostics).
  int32_t GetCount() const;

 private:
  /// Takes a unit when there is one.
  bool TryTake();

  std::atomic<int32_t> count_;
  const int32_t maximum_;
  std::atomic<int32_t> waiters_{0};
  std::mutex mutex_;  // only for waiting and waking
  std::condition_variable available_;
};

}  // namespace platform
