#pragma once
// Locks of the heap allocators.
//
//   platform::HeapLock::Hold hold(lock_);          // the heap allocator's own lock
//   platform::SpinningLock::Hold outer(outerLock_); // the outer lock of a shared heap
//
// Both guard a few dozen instructions of heap work, so a waiter spins on the lock word
// (reading it, which keeps the line shared until it frees) before it sleeps on it.
// HeapLock is left alone while the process has a single thread: the C runtime clears
// its single-thread flag for good before a second thread starts, and only the one thread
// could be inside before that.

#include <immintrin.h>
#include <sys/single_threaded.h>

#include <atomic>
#include <cstdint>

namespace platform {

/// A lock word that spins, then sleeps: 0 free, 1 held, 2 held with sleepers.
class SpinThenSleepLock {
 public:
  explicit SpinThenSleepLock(int spinCount) : spinCount_(spinCount) {}

  void Lock() {
    uint32_t expected = kFree;
    // Acquire: the holder's writes before its unlock are visible inside.
    if (word_.compare_exchange_strong(expected, kHeld, std::memory_order_acquire, std::memory_order_relaxed)) return;
    LockSlow();
  }

  void Unlock() {
    // Release: this holder's writes are visible to the next one.
    if (word_.exchange(kFree, std::memory_order_release) == kHeldWithSleepers) word_.notify_one();
  }

 private:
  static constexpr uint32_t kFree = 0;
  static constexpr uint32_t kHeld = 1;
  static constexpr uint32_t kHeldWithSleepers = 2;

  void LockSlow() {
    for (int spin = 0; spin < spinCount_; ++spin) {
      _mm_pause();
      if (word_.load(std::memory_order_relaxed) != kFree) continue;
      uint32_t expected = kFree;
      if (word_.compare_exchange_weak(expected, kHeld, std::memory_order_acquire, std::memory_order_relaxed)) return;
    }
    // Taken as "held with sleepers" from here on: the unlock cannot tell whether this
    // thread still sleeps, so it wakes one.
    while (word_.exchange(kHeldWithSleepers, std::memory_order_acquire) != kFree) {
      word_.wait(kHeldWithSleepers, std::memory_order_relaxed);
    }
  }

  std::atomic<uint32_t> word_{kFree};
  const int spinCount_;
};

class HeapLock {
 public:
  /// Spins before a waiting thread sleeps.
  static constexpr int kSpinCount = 256;

  class Hold {
   public:
    /// needed false: another lock already serialises the caller (a shared heap's outer lock).
    explicit Hold(HeapLock& lock, bool needed = true) : lock_(lock), held_(needed && __libc_single_threaded == 0) {
      if (held_) lock_.word_.Lock();
    }
    ~Hold() {
      if (held_) lock_.word_.Unlock();
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    HeapLock& lock_;
    const bool held_;
  };

 private:
  SpinThenSleepLock word_{kSpinCount};
};

class SpinningLock {
 public:
  /// Spins before a waiting thread sleeps.
  static constexpr int kSpinCount = 512;

  class Hold {
   public:
    explicit Hold(SpinningLock& lock) : lock_(lock) { lock_.word_.Lock(); }
    ~Hold() { lock_.word_.Unlock(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    SpinningLock& lock_;
  };

 private:
  SpinThenSleepLock word_{kSpinCount};
};

}  // namespace platform
