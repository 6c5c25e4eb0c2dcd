#include "engine/instance/drawing/SkinningJobs.h"

#include <memory>

#include "engine/core/jobs/Job.h"
#include "engine/core/jobs/JobChain.h"
#include "engine/core/jobs/JobHarness.h"
#include "engine/instance/drawing/DrawableRender.h"

namespace zyn {

namespace {

class JobHarness_SkinDrawable final : public JobHarness {
 public:
  using JobHarness::JobHarness;
  void Run() override {
    SkinningRecord& record = *ParamPointer<SkinningRecord>(job_.GetParam(0));
    record.params->CopySkinningPalette();
    record.params->Finish();
  }
};

// The chain of the frame's skinning jobs; made on the first job after a wait, so it always
// belongs to the job system in force.
std::unique_ptr<JobChain> g_skinningChain;

}  // namespace

void QueueSkinningRecordJob(SkinningRecord& record) {
  if (record.params == nullptr) return;
  if (!g_skinningChain) g_skinningChain = std::make_unique<JobChain>();
  Job job;
  job.Reset();
  job.PushParam(PointerParam(&record));
  job.run = &RunJobHarness<JobHarness_SkinDrawable>;
  g_skinningChain->AddJob(job);
}

void WaitForSkinningJobs() {
  if (!g_skinningChain) return;
  g_skinningChain->WaitAll();
  g_skinningChain.reset();
}

}  // namespace zyn
