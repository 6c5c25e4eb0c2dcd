#pragma once
// Holds the kit's main lock (the lock of the store: the core's scheduler execution lock)
// for a scope; nothing without a core.
//
//   Corvane::MainLockHold hold;
//   registered_.erase(key);

#include "net/kit/core/Core.h"
#include "net/kit/threads/CriticalSection.h"
#include "net/kit/threads/ThreadedMode.h"

namespace Corvane {

class MainLockHold {
 public:
  // Single-threaded every lock is inert: the lock is not even looked up.
  MainLockHold() : lock_(IsThreadedMode() ? Core::GetMainLock() : nullptr) {
    if (lock_ != nullptr) lock_->Enter();
  }
  ~MainLockHold() {
    if (lock_ != nullptr) lock_->Leave();
  }
  MainLockHold(const MainLockHold&) = delete;
  MainLockHold& operator=(const MainLockHold&) = delete;

 private:
  CriticalSection* lock_;
};

}  // namespace Corvane
