#pragma once
// The single-instance lock: an exclusive flock on "vallorn.lock" in the runtime folder
// ($XDG_RUNTIME_DIR, else the state folder), taken once and held until released or the
// process ends; the system drops it with the process, so a crash never leaves it behind.
//
//   platform::InstanceLock lock;
//   switch (lock.TryAcquire()) { ... }   // held, held by another, or no lock file possible
//   ...
//   lock.Release();

#include <string>

namespace platform {

/// What an attempt to take the lock found.
enum class LockResult {
  Acquired,     // this process holds it now
  HeldByOther,  // another process holds it
  Unavailable,  // the lock file cannot be made or opened: nothing can be checked
};

class InstanceLock {
 public:
  InstanceLock() = default;
  ~InstanceLock() { Release(); }
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  /// Takes the lock without waiting; on Unavailable, Failure() says why.
  LockResult TryAcquire();
  /// Takes the lock without waiting; true when held afterwards.
  bool Acquire() { return TryAcquire() == LockResult::Acquired; }
  /// Lets the lock go (nothing when it is not held).
  void Release();
  /// True while held.
  bool IsHeld() const { return file_ >= 0; }
  /// The lock file's path once an attempt has built it (else empty).
  const std::string& Path() const { return path_; }
  /// Why the last attempt found the lock Unavailable, as a sentence for the user.
  const std::string& Failure() const { return failure_; }

 private:
  int file_ = -1;
  std::string path_;
  std::string failure_;
};

/// True when the user may run the game (there are no parental controls here).
bool CheckParentalControls();
/// True when the session is remote (started over SSH).
bool IsRemoteSession();

}  // namespace platform
