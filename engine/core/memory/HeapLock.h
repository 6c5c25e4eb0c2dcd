#pragma once
// The lock of a heap allocator: a plain mutex (its holder never enters again), left
// alone while the process has a single thread. The C runtime clears its single-thread
// flag for good before a second thread starts, and only the one thread could be here
// before that, so the skipped lock protects nothing that needs it.
//
//   zyn::HeapLock::Hold hold(lock_);     // for the rest of the scope

#include <mutex>
#include <sys/single_threaded.h>

namespace zyn {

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

}  // namespace zyn
