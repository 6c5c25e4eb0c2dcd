/*
 * Wraps one solve as a job: SubmitIKJob records pointers to the caller's arrays, and a worker
 * later runs SolveIK on them through the harness.
 */
#include "engine/anim/ik/IKComponentJob.h"

#include "engine/core/jobs/JobHarness.h"

namespace zyn {

namespace {

// Output 0: the solve data; the other blocks only declare what the job touches.
class JobHarness_IKComponentJob final : public JobHarness {
 public:
  using JobHarness::JobHarness;
  void Run() override { SolveIK(static_cast<IKSolveData*>(job_.GetOutput(0).data)); }
};

uint32_t Bytes(int32_t count, size_t size) { return static_cast<uint32_t>(count) * static_cast<uint32_t>(size); }

}  // namespace

void SubmitIKJob(JobChain* chain, IKSolveData* data) {
  Job job;
  job.Reset();
  // Added first, because Run fetches the solve data as output 0; the limit sets, skipped when
  // there are none, must come after it.
  job.AddOutput(data, sizeof *data);
  if (data->limitSetCount > 0) {
    job.AddOutput(const_cast<IKJointLimitSet*>(data->limitSets), Bytes(data->limitSetCount, sizeof(IKJointLimitSet)));
  }
  job.AddInput(data->chains, Bytes(data->chainCount, sizeof(IKChain)));
  job.AddInput(data->bones, Bytes(data->boneCount, sizeof(IKBone)));
  job.AddInput(data->dirty, Bytes(data->boneCount, 1));
  job.run = &RunJobHarness<JobHarness_IKComponentJob>;
  chain->AddJob(job);
}

}  // namespace zyn
