/*
 * Collects figures about timed runs and keeps the units in a doubly linked list, newest first.
 * Construction and destruction change the list under one shared lock, while a run updates only its
 * own unit's figures.
 */
#include "net/kit/statistics/ProfilingUnit.h"

#include "net/kit/threads/CriticalSection.h"
#include "net/kit/time/KitClock.h"

namespace Corvane {

namespace {

ProfilingUnit* gFirstProfilingUnit = nullptr;

// Built on first call, so a unit constructed during another file's start-up finds the lock ready.
CriticalSection& ProfilingUnitListLock() {
  static CriticalSection lock(kLockLevelDefault);
  return lock;
}

}  // namespace

ProfilingUnit::ProfilingUnit(const char16_t* name, uint32_t reportPeriodMs)
    : name_(name), creationTime_(GetKitTime()), reportPeriod_(reportPeriodMs) {
  ScopedCS hold(ProfilingUnitListLock());
  next_ = gFirstProfilingUnit;
  if (next_ != nullptr) next_->previous_ = this;
  gFirstProfilingUnit = this;
}

ProfilingUnit::~ProfilingUnit() {
  ScopedCS hold(ProfilingUnitListLock());
  if (previous_ != nullptr) previous_->next_ = next_; else gFirstProfilingUnit = next_;
  if (next_ != nullptr) next_->previous_ = previous_;
}

void ProfilingUnit::Add(uint64_t microseconds) {
  total_ += microseconds;
  // Allows a variance without storing the runs: 3 and 5 give total 8 and squares 34, so 34 / 2 − 4
  // × 4 = 1.
  sumOfSquares_ += microseconds * microseconds;
  if (microseconds > maximum_) maximum_ = microseconds;
  if (microseconds < minimum_) minimum_ = microseconds;
  ++count_;
  last_ = microseconds;
}

ProfilingUnit* ProfilingUnit::GetFirst() { return gFirstProfilingUnit; }

}  // namespace Corvane
