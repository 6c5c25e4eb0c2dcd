// The client's split steps on the job workers: the same frames give the same bits with no
// worker, one worker or several (the clock is scripted, so the split never depends on time).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/engine/core/jobs/JobTestSupport.h"
#include "tests/engine/physics/PhysicsFixtures.h"
#include "tests/game/physics/multibody/MultibodyFixtures.h"

namespace {

std::vector<uint32_t> RunFrames(uint32_t workers) {
  jobtest::ScopedJobSystem jobs(jobtest::LogicalForWorkers(workers));
  test::MultibodyScene scene;
  for (int i = 0; i < 6; ++i) test::MakeChain(scene.World(), 16, test::V(static_cast<float>(i) * 40.0f, 0, 300), 10.0f);
  // Short frames, then long ones (shortened, then split), then short again.
  const float frames[] = {1.0f, 1.0f, 1.5f, 1.5f, 1.5f, 1.8f, 1.5f, 1.0f, 0.5f, 1.0f};
  for (float dt : frames) {
    scene.client.BeginFrame();
    scene.client.AdvanceStepPhases(dt, 2);
    scene.client.AdvanceStepPhase(dt);
    scene.client.AdvanceStepPhase(dt);
    scene.client.FinishStep();
  }
  EXPECT_EQ(scene.client.Timing().halvedSteps, 6u);  // from the third long frame on, every step
  std::vector<uint32_t> bits;
  for (const zyn::PhysicsBody* body = scene.World().ActiveBodies(); body != nullptr; body = body->next) {
    const zyn::Vector3* fields[] = {&body->position, &body->linearVelocity, &body->angularVelocity};
    for (const zyn::Vector3* v : fields) {
      uint32_t word[3];
      std::memcpy(word, v, sizeof(word));
      bits.insert(bits.end(), word, word + 3);
    }
  }
  return bits;
}

TEST(MultibodyJobs, SplitStepsGiveIdenticalBitsAtAnyWorkerCount) {
  const std::vector<uint32_t> inline0 = RunFrames(0);
  ASSERT_FALSE(inline0.empty());
  EXPECT_EQ(RunFrames(1), inline0);
  EXPECT_EQ(RunFrames(4), inline0);
}

}  // namespace
