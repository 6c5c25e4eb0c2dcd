#pragma once
// Holds the kit's main lock (the lock of the store: the core's scheduler execution lock)
// for a scope; nothing without a core.
//
//   Corvane::MainLockHold hold;
//   registered_.erase(key);

#include "net/kit/core/Core.h"
#include "net/kit/threads/CriticalSection.h"

namespace Corvane {

class MainLockHold {
 public:
  MainLockHold() : lock_(Core::GetMainLock()) {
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
