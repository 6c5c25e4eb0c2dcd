#pragma once
// A job that runs again every period: it starts Delayed by 0, so it is due as soon as it
// is queued, and each completion re-arms it. A period of 0 makes it an ordinary job that
// a flushing scheduler may run early.

#include "net/kit/jobs/Job.h"

namespace Corvane {

class PeriodicJob : public Job {
 public:
  explicit PeriodicJob(uint32_t periodMs, const char16_t* name = nullptr);

  /// Delay(period) while the period is above 0; else finishes.
  void Complete() override;
  bool CanCompleteEarly() const override { return period_ == 0; }
  uint32_t GetPeriod() const { return period_; }
  void SetPeriod(uint32_t periodMs) { period_ = periodMs; }

 private:
  uint32_t period_;
};

}  // namespace Corvane
