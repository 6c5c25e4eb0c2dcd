#include "platform/threads/Semaphore.h"

#include <chrono>

namespace platform {

Semaphore::Semaphore(int32_t initialCount, int32_t maximumCount)
    : count_(initialCount), maximum_(maximumCount) {}

bool Semaphore::Release(int32_t count) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (count <= 0 || count > maximum_ - count_) return false;
    count_ += count;
  }
  if (count == 1) {
    available_.notify_one();
  } else {
    available_.notify_all();
  }
  return true;
}

bool Semaphore::Acquire(uint32_t timeoutMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (timeoutMs == kWaitForever) {
    available_.wait(lock, [this] { return count_ > 0; });
  } else if (!available_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return count_ > 0; })) {
    return false;
  }
  --count_;
  return true;
}

int32_t Semaphore::GetCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return count_;
}

}  // namespace platform
