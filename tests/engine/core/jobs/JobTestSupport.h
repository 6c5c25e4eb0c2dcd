#pragma once
// Helpers for the job system's tests: a job system with a chosen worker count, jobs
// that call a lambda-like context, and a gate that holds a job until it opens.

#include <atomic>

#include "engine/core/jobs/Job.h"
#include "engine/core/jobs/JobSystem.h"
#include "platform/threads/Event.h"
#include "tests/support/TempFolder.h"

namespace jobtest {

/// Starts the job system as on a machine with `logical` processors, with the worker-count
/// setting cleared (or set to `forced`), and shuts it down at the end of the scope.
class ScopedJobSystem {
 public:
  explicit ScopedJobSystem(uint32_t logical, const char* forced = nullptr, bool allowThreads = true)
      : setting_("VALLORN_JOB_WORKERS", forced) {
    zyn::InitJobSystemWithCounts(allowThreads, logical, logical, 1);
  }
  ~ScopedJobSystem() { zyn::ShutdownJobSystem(); }

 private:
  ::test::ScopedEnv setting_;
};

/// A job system with exactly `workers` worker threads (0: single-thread chains).
inline uint32_t LogicalForWorkers(uint32_t workers) { return workers == 0 ? 1 : workers + 3; }

/// A job that calls context->Run(); the context must outlive the job.
template <class Context>
zyn::Job MakeJob(Context* context) {
  zyn::Job job;
  job.Reset();
  job.PushParam(zyn::PointerParam(context));
  job.run = [](zyn::Job* self) { zyn::ParamPointer<Context>(self->GetParam(0))->Run(); };
  return job;
}

/// A job that waits until the gate opens.
struct Gate {
  platform::Event open{platform::EventReset::Manual};
  std::atomic<bool> entered{false};
  void Run() {
    entered.store(true);
    open.Wait();
  }
  void WaitUntilEntered() const {
    while (!entered.load()) {
    }
  }
};

}  // namespace jobtest
