#pragma once
// A named timing statistic: how many timed runs, their total, sum of squares, smallest,
// largest and last microseconds. Every unit joins one process-wide list.
//
//   static Corvane::ProfilingUnit unit(u"Compression", 0);
//   unit.Add(watch.Elapsed(false));

#include <cstdint>

#include "net/kit/memory/RootObject.h"
#include "net/kit/text/String.h"

namespace Corvane {

class ProfilingUnit : public RootObject {
 public:
  /// The report period is kept; nothing reports in this program.
  ProfilingUnit(const char16_t* name, uint32_t reportPeriodMs);
  ~ProfilingUnit() override;
  ProfilingUnit(const ProfilingUnit&) = delete;
  ProfilingUnit& operator=(const ProfilingUnit&) = delete;

  /// Adds one timed run.
  void Add(uint64_t microseconds);

  const String& GetName() const { return name_; }
  uint64_t GetTotal() const { return total_; }
  uint64_t GetSumOfSquares() const { return sumOfSquares_; }
  uint64_t GetMinimum() const { return minimum_; }
  uint64_t GetMaximum() const { return maximum_; }
  uint64_t GetLast() const { return last_; }
  uint32_t GetCount() const { return count_; }
  ProfilingUnit* GetNext() const { return next_; }

  static ProfilingUnit* GetFirst();

 private:
  String name_;
  uint64_t creationTime_;
  uint64_t total_ = 0;
  uint64_t sumOfSquares_ = 0;
  uint64_t minimum_ = UINT64_MAX;
  uint64_t maximum_ = 0;
  uint64_t last_ = 0;
  uint32_t count_ = 0;
  uint32_t reportPeriod_;
  ProfilingUnit* next_ = nullptr;
  ProfilingUnit* previous_ = nullptr;
};

}  // namespace Corvane
