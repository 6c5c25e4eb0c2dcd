#pragma once
// A recursive lock: the same thread may enter again (the log opener logs while
// holding the log lock). Needs no heap memory, so allocators may embed it.

#include <mutex>

namespace platform {

class CriticalSection {
 public:
  /// Blocks until this thread holds the lock; nests.
  void Enter() { mutex_.lock(); }
  /// Takes the lock only when it is free or already held by this thread.
  bool TryEnter() { return mutex_.try_lock(); }
  /// Releases one level of nesting.
  void Leave() { mutex_.unlock(); }

  // Standard lock interface, for std::lock_guard and std::unique_lock.
  void lock() { Enter(); }
  bool try_lock() { return TryEnter(); }
  void unlock() { Leave(); }

 private:
  std::recursive_mutex mutex_;
};

/// Holds a critical section for the current scope.
class ScopedLock {
 public:
  explicit ScopedLock(CriticalSection& section) : section_(section) { section_.Enter(); }
  ~ScopedLock() { section_.Leave(); }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;

 private:
  CriticalSection& section_;
};

}  // namespace platform
