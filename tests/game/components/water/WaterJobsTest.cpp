// The water batches' flow jobs give the same flow as the volume's own flow at every contact,
// with no worker, one and several. Four volumes of 256 bodies fill every batch, enough
// contacts for the workers to be woken to help rather than the flows filled inline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/core/jobs/JobTestSupport.h"
#include "tests/game/components/water/WaterFixture.h"

namespace water_test {
namespace {

std::vector<Vector3> FlowsWith(uint32_t workers) {
  jobtest::ScopedJobSystem jobs(jobtest::LogicalForWorkers(workers), std::to_string(workers).c_str());
  WaterScene scene;
  for (uint32_t v = 0; v < 4; ++v) {
    const float x = 200.0f * static_cast<float>(v);
    scene.Volume(1 + v, {x, 0, 0, 0}, {60, 60, 20, 0}, 5.0f, 3.0f + static_cast<float>(v),
                               {x + 50.0f, 20.0f, 0.0f, 0.0f});
    zyn::Instance& owner = scene.Owner(100 + v);
    for (uint32_t i = 0; i < 256; ++i) {
      scene.Body(owner, {x - 48.0f + static_cast<float>(i % 16) * 6.0f, static_cast<float>(i / 16) * 6.0f - 48.0f,
                         0.0f, 0.0f});
    }
  }
  zyn::UpdateWaterVolumes(0.0f, &scene.physics.world);
  zyn::FinishWaterJobs();
  std::vector<Vector3> flows;
  const zyn::WaterContactBatch* batches = zyn::WaterContactBatches();
  for (uint32_t b = 0; b <= zyn::HighestWaterBatch(); ++b) {
    for (uint32_t i = 0; i < batches[b].count; ++i) {
      const zyn::WaterContact& contact = batches[b].contacts[i];
      const Vector3 expected = zyn::WaterFlowAt(*batches[b].volume, contact.position, batches[b].origin);
      EXPECT_EQ(contact.flow.x, expected.x);
      EXPECT_EQ(contact.flow.y, expected.y);
      flows.push_back(contact.flow);
    }
  }
  zyn::ProcessWaterContacts();
  return flows;
}

TEST(WaterJobs, EveryWorkerCountFillsTheSameFlows) {
  const std::vector<Vector3> alone = FlowsWith(0);
  ASSERT_EQ(alone.size(), 1024u);
  for (const uint32_t workers : {1u, 2u, 4u}) {
    const std::vector<Vector3> threaded = FlowsWith(workers);
    ASSERT_EQ(threaded.size(), alone.size()) << workers;
    for (size_t i = 0; i < alone.size(); ++i) {
      EXPECT_EQ(threaded[i].x, alone[i].x) << workers << " " << i;
      EXPECT_EQ(threaded[i].y, alone[i].y) << workers << " " << i;
      EXPECT_EQ(threaded[i].z, alone[i].z) << workers << " " << i;
    }
  }
}

}  // namespace
}  // namespace water_test
