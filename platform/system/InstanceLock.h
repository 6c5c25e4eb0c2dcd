#pragma once
// The single-instance lock: an exclusive flock on "vallorn.lock" in the runtime folder
// ($XDG_RUNTIME_DIR, else the state folder), taken once and held until released or the
// process ends; the system drops it with the process, so a crash never leaves it behind.
//
//   platform::InstanceLock lock;
//   if (!lock.Acquire()) ...   // another instance holds it
//   ...
//   lock.Release();

namespace platform {

class InstanceLock {
 public:
  InstanceLock() = default;
  ~InstanceLock() { Release(); }
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  /// Takes the lock without waiting; false when another holder has it. A lock file that
  /// cannot be opened at all counts as taken by another, as nothing can be checked then.
  bool Acquire();
  /// Lets the lock go (nothing when it is not held).
  void Release();
  /// True while held.
  bool IsHeld() const { return file_ >= 0; }

 private:
  int file_ = -1;
};

/// True when the user may run the game (there are no parental controls here).
bool CheckParentalControls();
/// True when the session is remote (started over SSH).
bool IsRemoteSession();

}  // namespace platform
