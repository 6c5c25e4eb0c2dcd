#pragma once
// The kit's lock: re-entrant for the thread that holds it, and inert while the kit runs
// single-threaded (Corvane::IsThreadedMode() false).
//
//   Corvane::CriticalSection lock(Corvane::kLockLevelDefault);
//   { Corvane::ScopedCS hold(lock); ... }
//
// The level is kept for the record; no code reads it.

#include <cstdint>

#include "net/kit/threads/ThreadedMode.h"
#include "platform/threads/CriticalSection.h"

namespace Corvane {

/// The level most kit locks are made with.
constexpr uint32_t kLockLevelDefault = 0x40000000u;

class CriticalSection {
 public:
  explicit CriticalSection(uint32_t level = 0) : level_(level) {}
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;

  /// Blocks until this thread holds the lock (nests); nothing while single-threaded.
  void Enter() {
    if (IsThreadedMode()) Lock();
  }
  /// Releases one level of nesting; nothing while single-threaded.
  void Leave() {
    if (lockedDepth_ != 0) Unlock();  // else not locked by a threaded-mode Enter
  }
  /// The level given at construction.
  uint32_t GetLevel() const { return level_; }

 private:
  void Lock();
  void Unlock();

  platform::CriticalSection section_;
  uint32_t level_;
  // Each Enter that really locked, so that a switch of the mode between Enter and
  // Leave cannot unlock a mutex this thread does not hold.
  uint32_t lockedDepth_ = 0;
};

/// Holds a kit lock for the current scope.
class ScopedCS {
 public:
  explicit ScopedCS(CriticalSection& section) : section_(section) { section_.Enter(); }
  ~ScopedCS() { section_.Leave(); }
  ScopedCS(const ScopedCS&) = delete;
  ScopedCS& operator=(const ScopedCS&) = delete;

 private:
  CriticalSection& section_;
};

}  // namespace Corvane
