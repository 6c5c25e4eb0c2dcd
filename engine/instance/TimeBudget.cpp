/*
 * Keeps the clock reading from construction and subtracts it from a fresh one whenever the elapsed
 * time is needed.
 */
#include "engine/instance/TimeBudget.h"

#include "engine/core/time/Clock.h"

namespace zyn {

TimeBudget::TimeBudget(uint32_t limitMicroseconds) : start_(ReadCounterMicroseconds()), limit_(limitMicroseconds) {}

uint64_t TimeBudget::ElapsedMicroseconds() const { return ReadCounterMicroseconds() - start_; }

bool TimeBudget::IsUsedUp() const { return limit_ != 0 && ElapsedMicroseconds() >= limit_; }

}  // namespace zyn
