#pragma once
// A microsecond budget for the world's streaming, removal and birth steps: started when
// made, used up once the time since then reaches the limit. The time is the 64-bit
// monotonic clock, which neither wraps nor depends on the processor's clock rate.
//
//   zyn::TimeBudget budget(2000);                      // 2 ms; 0: no limit
//   while (more && !budget.IsUsedUp()) Step();
//
// Main thread only (any one thread per budget).

#include <cstdint>

namespace zyn {

class TimeBudget {
 public:
  /// Starts now with a limit in microseconds (0: never used up).
  explicit TimeBudget(uint32_t limitMicroseconds);
  /// False with no limit; else whether the microseconds since the start reach the limit.
  bool IsUsedUp() const;
  /// Microseconds since the start.
  uint64_t ElapsedMicroseconds() const;
  /// The limit in microseconds (0: none).
  uint32_t GetLimit() const { return limit_; }

 private:
  uint64_t start_;
  uint32_t limit_;
};

}  // namespace zyn
