/*
 * Re-arms the job at each completion from the current period, so SetPeriod(0) ends it.
 */
#include "net/kit/jobs/PeriodicJob.h"

namespace Corvane {

PeriodicJob::PeriodicJob(uint32_t periodMs, const char16_t* name) : Job(name), period_(periodMs) { Delay(0); }

void PeriodicJob::Complete() {
  if (period_ > 0) {
    Delay(period_);
  } else {
    Finish();
  }
}

}  // namespace Corvane
