#pragma once
// The library's recursive lock, counting how deep it is held so owners can tell whether
// anyone holds it (the object lock registry keeps a locked record alive).
//
//   Feldra::ZCriticalSection lock;
//   lock.Lock(); ... lock.Unlock();
//   { Feldra::ZLockGuard guard(lock); ... }

#include <atomic>
#include <cstdint>

#include "online/feldra/core/ZObject.h"
#include "platform/threads/CriticalSection.h"

namespace Feldra {

class ZCriticalSection : public ZObject {
 public:
  void Lock() {
    section_.Enter();
    lockCount_.fetch_add(1, std::memory_order_relaxed);
  }
  void Unlock() {
    lockCount_.fetch_sub(1, std::memory_order_relaxed);
    section_.Leave();
  }
  bool IsLocked() const { return lockCount_.load(std::memory_order_relaxed) > 0; }

 private:
  platform::CriticalSection section_;
  std::atomic<int32_t> lockCount_{0};
};

/// Holds a ZCriticalSection for the current scope.
class ZLockGuard {
 public:
  explicit ZLockGuard(ZCriticalSection& section) : section_(section) { section_.Lock(); }
  ~ZLockGuard() { section_.Unlock(); }
  ZLockGuard(const ZLockGuard&) = delete;
  ZLockGuard& operator=(const ZLockGuard&) = delete;

 private:
  ZCriticalSection& section_;
};

}  // namespace Feldra
