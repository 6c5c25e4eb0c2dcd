#pragma once
// The one middleware lock, a recursive critical section made with the context: every
// public middleware call holds it for its whole run through this guard. Calls nest. No
// context, or a context without a lock, locks nothing.
//
//   void bfx::SomeCall() {
//     const bfx::MiddlewareLock lock;
//     ...
//   }

namespace platform {
class CriticalSection;
}

namespace bfx {

class MiddlewareLock {
 public:
  MiddlewareLock();
  ~MiddlewareLock();
  MiddlewareLock(const MiddlewareLock&) = delete;
  MiddlewareLock& operator=(const MiddlewareLock&) = delete;

 private:
  platform::CriticalSection* held_;
};

/// Enters and at once leaves the lock: waits until no other thread holds it.
void PassThroughLock();

}  // namespace bfx
