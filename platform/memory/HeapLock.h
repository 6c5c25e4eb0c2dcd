#pragma once
// Locks of the heap allocators.
//
//   platform::HeapLock::Hold hold(lock_);          // the heap allocator's own lock
//   platform::SpinningLock::Hold outer(outerLock_); // the outer lock of a shared heap
//
// Both guard a few dozen instructions of heap work, so a waiter spins on the lock word
// (reading it ever more rarely) before it sleeps. They favour the running holder: one
// heap serves one thread at a time fastest when each thread keeps it for long runs with
// the heap's data in its own cache, rather than handing it over at every call.
// HeapLock is left alone while the process has a single thread: the C runtime clears
// its single-thread flag for good before a second thread starts, and only the one thread
// could be inside before that.

#include <sys/single_threaded.h>

#include <atomic>
#include <cstdint>

namespace platform {

/// A lock that spins, then sleeps. The word holds the held bit, a bit saying that a
/// woken sleeper is on its way, and the number of sleepers above them. An unlock wakes
/// a sleeper only when none is already on its way, so a holder that takes the lock
/// again and again makes a wake-up call only now and then, not on every unlock; and
/// waiters look at the word ever more rarely while they spin, so such a holder keeps
/// the word's cache line (and the data it guards) on its own core.
class SpinThenSleepLock {
 public:
  /// `spinCount`: pauses a waiter spends looking before it sleeps.
  explicit SpinThenSleepLock(int spinCount) : spinCount_(spinCount) {}
  SpinThenSleepLock(const SpinThenSleepLock&) = delete;
  SpinThenSleepLock& operator=(const SpinThenSleepLock&) = delete;

  void Lock() {
    // Acquire: the holder's writes before its unlock are visible inside. Counted
    // sleepers do not stop a thread that finds the lock free.
    if ((word_.fetch_or(kHeld, std::memory_order_acquire) & kHeld) == 0) return;
    LockSlow();
  }

  void Unlock() {
    // Release: this holder's writes are visible to the next one.
    const uint32_t word = word_.fetch_sub(kHeld, std::memory_order_release) - kHeld;
    if (word >= kSleeper && (word & kWaking) == 0) WakeOne(word);
  }

 private:
  static constexpr uint32_t kHeld = 1;
  static constexpr uint32_t kWaking = 2;
  static constexpr uint32_t kSleeper = 4;

  bool TryTake(uint32_t& word);
  bool Spin();
  void LockSlow();
  void WakeOne(uint32_t word);

  std::atomic<uint32_t> word_{0};
  // Sleepers sleep on this count of wake-ups, read before they count themselves in:
  // a wake-up between that and their sleep stops the sleep (the word itself can come
  // back to the same value in between).
  std::atomic<uint32_t> wakeUps_{0};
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
