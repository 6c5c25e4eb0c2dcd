#pragma once
// The base of every job kind. A kind is a harness subclass named JobHarness_<Kind> and
// the run function RunJobHarness<JobHarness_<Kind>>: the run function builds the harness
// on the running thread's stack with a copy of the record and the record's stack scratch,
// then calls Run.
//
//   class JobHarness_JobMemCopy final : public zyn::JobHarness {
//    public:
//     using JobHarness::JobHarness;
//     void Run() override {
//       memcpy(job_.GetOutput(0).data, job_.GetInput(0).data, job_.GetInput(0).size);
//     }
//   };
//   job.run = &zyn::RunJobHarness<JobHarness_JobMemCopy>;

#include <alloca.h>

#include <cstdint>

#include "engine/core/FatalError.h"
#include "engine/core/jobs/Job.h"

namespace zyn {

/// The most stack scratch one job may ask for; worker stacks are sized to hold it.
constexpr uint32_t kMaxJobStackScratch = 128 * 1024;

class JobHarness {
 public:
  /// Copies the record; stackScratch is null when the record asks for none.
  JobHarness(const Job& job, void* stackScratch) : stackScratch_(stackScratch) { job_.CopyFrom(job); }
  virtual ~JobHarness() = default;
  JobHarness(const JobHarness&) = delete;
  JobHarness& operator=(const JobHarness&) = delete;

  /// The job's work; reads its blocks and parameters from job_.
  virtual void Run() = 0;

 protected:
  Job job_;
  void* stackScratch_;
};

/// Runs a job through harness kind Harness; the run function of that job kind.
template <class Harness>
__attribute__((noinline)) void RunJobHarness(Job* job) {
  const uint32_t scratchSize = job->stackScratchSize;
  if (scratchSize > kMaxJobStackScratch) {
    FatalError("Job asks for %u bytes of stack scratch (at most %u)\n", scratchSize, kMaxJobStackScratch);
  }
  void* scratch = scratchSize != 0 ? alloca(scratchSize) : nullptr;
  Harness harness(*job, scratch);
  harness.Run();
}

}  // namespace zyn
