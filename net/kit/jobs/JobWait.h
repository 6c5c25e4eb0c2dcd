#pragma once
// A time limit as a job: Delayed by its wait, it does nothing when it runs, so its first
// run completes it and runs its completion callback.

#include "net/kit/jobs/Job.h"

namespace Corvane {

class JobWait : public Job {
 public:
  explicit JobWait(uint32_t waitMs) : Job(u"JobWait") { Delay(waitMs); }
  void Execute() override {}
};

}  // namespace Corvane
