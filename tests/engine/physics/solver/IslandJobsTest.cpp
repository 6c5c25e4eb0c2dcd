// Island solves on the job workers: the same scenes give the same bits with no worker,
// one worker or several.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/memory/GameHeapAllocator.h"
#include "engine/core/memory/MemorySystem.h"
#include "tests/engine/core/jobs/JobTestSupport.h"
#include "tests/engine/physics/PhysicsFixtures.h"

namespace {

using test::V;

/// Every body's pose and velocities after a run, as raw bits.
std::vector<uint32_t> RunScenes(uint32_t workers) {
  jobtest::ScopedJobSystem jobs(jobtest::LogicalForWorkers(workers));
  test::WorldFixture f(zyn::PhysicsWorldSettings{256, 256, 0, 256, 128, 4});
  std::vector<test::Chain> chains;
  for (int i = 0; i < 6; ++i) chains.push_back(test::MakeChain(f.world, 24, V(static_cast<float>(i) * 40.0f, 0, 30)));
  const test::BoxStack stack = test::MakeStack(f.world, 5, true);
  for (int step = 0; step < 40; ++step) test::StepWith(f.world, stack, 0.5f);
  std::vector<uint32_t> bits;
  for (const zyn::PhysicsBody* body = f.world.ActiveBodies(); body != nullptr; body = body->next) {
    const zyn::Vector3* fields[] = {&body->position, &body->linearVelocity, &body->angularVelocity};
    for (const zyn::Vector3* v : fields) {
      uint32_t word[3];
      std::memcpy(word, v, sizeof(word));
      bits.insert(bits.end(), word, word + 3);
    }
  }
  return bits;
}

TEST(PhysicsIslandJobs, WorkerCountsGiveIdenticalBits) {
  const std::vector<uint32_t> inline0 = RunScenes(0);
  EXPECT_EQ(RunScenes(1), inline0);
  EXPECT_EQ(RunScenes(4), inline0);
}

TEST(PhysicsIslandJobs, AStepBelowTheStaticIslandPoolTakesNoHeapMemory) {
  jobtest::ScopedJobSystem jobs(jobtest::LogicalForWorkers(2));
  test::WorldFixture f(zyn::PhysicsWorldSettings{256, 256, 0, 256, 128, 4});
  for (int i = 0; i < 4; ++i) test::MakeChain(f.world, 24, V(static_cast<float>(i) * 40.0f, 0, 30));
  f.world.Step(0.5f, false);  // the first step of a chain may set up the workers' queues
  const uint32_t before = zyn::GameHeap().GetUsedBytes();
  for (int step = 0; step < 20; ++step) f.world.Step(0.5f, false);
  EXPECT_EQ(zyn::GameHeap().GetUsedBytes(), before);
  EXPECT_LT(f.world.IslandCount(), zyn::PhysicsWorld::kStaticIslands);
}

}  // namespace
