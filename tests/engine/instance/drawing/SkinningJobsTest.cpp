// The skinning jobs of large skeletons run on the job workers and only touch their own
// record's draw parameters; the wait makes their work visible to the draw.

#include "engine/instance/drawing/SkinningJobs.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/instance/drawing/DrawableRender.h"
#include "tests/engine/core/jobs/JobTestSupport.h"
#include "tests/support/DrawableFakes.h"

namespace zyn {
namespace {

TEST(SkinningJobs, EveryRecordGetsItsPaletteOnceWhateverTheWorkerCount) {
  constexpr uint32_t kDrawables = 64;
  for (uint32_t workers : {0u, 2u}) {
    jobtest::ScopedJobSystem jobs(jobtest::LogicalForWorkers(workers));
    std::vector<::test::FakeMatrixState> params(kDrawables);
    std::vector<Matrix> matrices(kDrawables);
    std::vector<SkinningRecord> records(kDrawables);
    for (uint32_t i = 0; i < kDrawables; ++i) {
      matrices[i].SetIdentity();
      records[i] = {&matrices[i], nullptr, 1, &params[i]};
      QueueSkinningRecordJob(records[i]);
    }
    WaitForSkinningJobs();
    for (const ::test::FakeMatrixState& p : params) {
      EXPECT_EQ(p.paletteCopies, 1) << workers;
      EXPECT_EQ(p.finishes, 1) << workers;
    }
    WaitForSkinningJobs();  // nothing queued: returns at once
  }
}

TEST(SkinningJobs, ARecordWithoutParamsQueuesNothing) {
  jobtest::ScopedJobSystem jobs(jobtest::LogicalForWorkers(2));
  Matrix matrix;
  matrix.SetIdentity();
  SkinningRecord record = {&matrix, nullptr, 1, nullptr};
  QueueSkinningRecordJob(record);
  WaitForSkinningJobs();
  SUCCEED();
}

}  // namespace
}  // namespace zyn
