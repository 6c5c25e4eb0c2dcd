#pragma once
// A counting semaphore with a maximum count.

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
  /// The current count (for tests and diagnostics).
  int32_t GetCount() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable available_;
  int32_t count_;
  const int32_t maximum_;
};

}  // namespace platform
