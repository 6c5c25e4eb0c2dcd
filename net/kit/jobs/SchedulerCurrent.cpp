// The scheduler of the current kit instance, reached through its core.
#include "net/kit/core/Core.h"
#include "net/kit/jobs/Scheduler.h"

namespace Corvane {

void Scheduler::DispatchCurrent(int32_t timeoutMs) {
  if (Core::GetInstance() == nullptr) return;
  Core* core = Core::Acquire();
  Scheduler* scheduler = core->GetScheduler();
  // Flags of 0 make one pass without waiting, so control comes back once nothing more is ready or
  // the time-out has passed.
  if (scheduler != nullptr && !scheduler->HasRunningWorkers()) scheduler->Dispatch(timeoutMs, 0);
  core->Release();
}

void Scheduler::RunTransportJobsOnly() {
  Core* core = Core::GetInstance();
  if (core == nullptr) return;
  Scheduler* scheduler = core->GetScheduler();
  // Bypasses Dispatch, so the ready, waiting and timed jobs are not processed.
  if (scheduler != nullptr && !scheduler->HasRunningWorkers()) scheduler->RunPerDispatchJobs(Time{0});
}

}  // namespace Corvane
