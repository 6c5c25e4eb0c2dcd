#pragma once
// Locks of the heap allocators.
//
//   platform::HeapLock::Hold hold(lock_);          // the heap allocator's own lock
//   platform::SpinningLock::Hold outer(outerLock_); // the outer lock of a shared heap
//
// HeapLock is a plain mutex (its holder never enters again), left alone while the
// process has a single thread: the C runtime clears its single-thread flag for good
// before a second thread starts, and only the one thread could be inside before that.
// SpinningLock tries a while before it blocks, since the work it guards is short.

#include <immintrin.h>
#include <mutex>
#include <sys/single_threaded.h>

namespace platform {

class HeapLock {
 public:
  class Hold {
   public:
    explicit Hold(HeapLock& lock) : lock_(lock), held_(__libc_single_threaded == 0) {
      if (held_) lock_.mutex_.lock();
    }
    ~Hold() {
      if (held_) lock_.mutex_.unlock();
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    HeapLock& lock_;
    const bool held_;
  };

 private:
  std::mutex mutex_;
};

class SpinningLock {
 public:
  /// Attempts before a waiting thread blocks.
  static constexpr int kSpinCount = 512;

  class Hold {
   public:
    explicit Hold(SpinningLock& lock) : lock_(lock) {
      for (int spin = 0; spin < kSpinCount; ++spin) {
        if (lock_.mutex_.try_lock()) return;
        _mm_pause();
      }
      lock_.mutex_.lock();
    }
    ~Hold() { lock_.mutex_.unlock(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    SpinningLock& lock_;
  };

 private:
  std::mutex mutex_;
};

}  // namespace platform
