// Island solves on the job workers: the same scenes give the same bits with no worker,
// one worker or several, and the joints' callbacks run on the stepping thread, each once
// its own island's bodies are prepared (other islands' bodies may still be on the workers).
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/memory/GameHeapAllocator.h"
#include "engine/core/memory/MemorySystem.h"
#include "tests/engine/core/jobs/JobTestSupport.h"
#include "tests/engine/physics/PhysicsFixtures.h"

namespace {

using test::V;

/// Free boxes beside the chains: islands without rows, enough of them to take island records
/// beyond the static pool and to fill many batches.
constexpr int kLooseBoxes = 160;

/// Every body's pose and velocities after a run, as raw bits.
std::vector<uint32_t> RunScenes(uint32_t workers) {
  jobtest::ScopedJobSystem jobs(jobtest::LogicalForWorkers(workers));
  test::WorldFixture f(zyn::PhysicsWorldSettings{512, 512, 0, 256, 128, 4});
  std::vector<test::Chain> chains;
  for (int i = 0; i < 6; ++i) chains.push_back(test::MakeChain(f.world, 24, V(static_cast<float>(i) * 40.0f, 0, 30)));
  for (int i = 0; i < kLooseBoxes; ++i) {
    zyn::PhysicsBody* box = test::MakeBox(f.world, 1.0f, V(1, 1, 1), V(static_cast<float>(i) * 3.0f, 100.0f, 50.0f));
    box->angularVelocity = V(0.01f * static_cast<float>(i % 7), 0.02f, 0);
  }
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

/// What the target drives' callback saw: the thread, the joint's pool slot, and whether the
/// driven body was prepared for this step (gravity in its force sum) when its row was.
struct TargetCall {
  std::thread::id thread;
  uint32_t joint;
  bool bodyPrepared;
};
std::vector<TargetCall> g_targetCalls;

void RecordTargetCall(zyn::JointTarget* target, zyn::PhysicsJoint* joint, float) {
  g_targetCalls.push_back(
      {std::this_thread::get_id(), joint->bodyB->world->JointIndex(*joint), joint->bodyB->forceSum.z < 0.0f});
  target->position = joint->bodyB->position;
}

/// Chains enough for several batches of body preparation, each driven at its end.
constexpr int kDrivenChains = 60;
constexpr int kSteps = 5;

/// The joints of every target-drive call of a run, each drive on a chain of its own.
std::vector<uint32_t> TargetCallOrder(uint32_t workers) {
  jobtest::ScopedJobSystem jobs(jobtest::LogicalForWorkers(workers));
  test::WorldFixture f(zyn::PhysicsWorldSettings{600, 600, 0, 600, 128, 4});
  for (int i = 0; i < kDrivenChains; ++i) {
    const test::Chain chain = test::MakeChain(f.world, 8, V(static_cast<float>(i) * 20.0f, 0, 30));
    zyn::PhysicsBody* end = chain.links.back();
    f.world.AllocJoint()->SetupTargetDrive(end, end->position, &RecordTargetCall);
  }
  g_targetCalls.clear();
  for (int step = 0; step < kSteps; ++step) f.world.Step(0.5f, false);
  std::vector<uint32_t> order;
  for (const TargetCall& call : g_targetCalls) {
    EXPECT_EQ(call.thread, std::this_thread::get_id()) << "a joint callback ran off the stepping thread";
    EXPECT_TRUE(call.bodyPrepared) << "joint " << call.joint << " was set up before its island's bodies";
    order.push_back(call.joint);
  }
  return order;
}

TEST(PhysicsIslandJobs, JointCallbacksRunOnTheSteppingThreadInTheSameOrderAtAnyWorkerCount) {
  const std::vector<uint32_t> inline0 = TargetCallOrder(0);
  EXPECT_EQ(inline0.size(), static_cast<size_t>(kDrivenChains) * kSteps);
  EXPECT_EQ(TargetCallOrder(4), inline0);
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
