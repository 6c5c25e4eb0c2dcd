#include "platform/threads/Semaphore.h"

#include <chrono>

namespace platform {

Semaphore::Semaphore(int32_t initialCount, int32_t maximumCount) : count_(initialCount), maximum_(maximumCount) {}

bool Semaphore::TryTake() {
  int32_t current = count_.load(std::memory_order_relaxed);
  while (current > 0) {
    // Acquire: what the releasing thread wrote before its release is visible to the taker.
    if (count_.compare_exchange_weak(current, current - 1, std::memory_order_acquire, std::memory_order_relaxed)) {
      return true;
    }
  }
  return false;
}

bool Semaphore::Release(int32_t count) {
  if (count <= 0) return false;
  int32_t current = count_.load(std::memory_order_relaxed);
  do {
    if (count > maximum_ - current) return false;
    // Sequentially consistent, paired with the waiter's count of itself: either the waiter
    // sees the new units when it looks, or this release sees the waiter and wakes it.
  } while (!count_.compare_exchange_weak(current, current + count, std::memory_order_seq_cst,
                                         std::memory_order_relaxed));
  if (waiters_.load(std::memory_order_seq_cst) == 0) return true;
  {
    // Taken and dropped so that a waiter between its last look and its wait is inside the
    // wait before the notification.
    std::lock_guard<std::mutex> lock(mutex_);
  }
  if (count == 1) {
    available_.notify_one();
  } else {
    available_.notify_all();
  }
  return true;
}

bool Semaphore::Acquire(uint32_t timeoutMs) {
  if (TryTake()) return true;
  std::unique_lock<std::mutex> lock(mutex_);
  waiters_.fetch_add(1, std::memory_order_seq_cst);
  bool taken = true;
  if (timeoutMs == kWaitForever) {
    available_.wait(lock, [this] { return TryTake(); });
  } else {
    taken = available_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return TryTake(); });
  }
  waiters_.fetch_sub(1, std::memory_order_relaxed);
  return taken;
}

int32_t Semaphore::GetCount() const { return count_.load(std::memory_order_relaxed); }

}  // namespace platform
