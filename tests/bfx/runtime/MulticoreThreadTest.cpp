// The simulation step on the "BFX multicore" worker: the host returns before the step,
// steps queued together run in order, and new worker parameters make a new worker.
#include <gtest/gtest.h>

#include <vector>

#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/MiddlewareLock.h"
#include "bfx/runtime/system/ModuleRegistry.h"
#include "bfx/runtime/system/Simulation.h"
#include "bfx/runtime/system/Space.h"
#include "bfx/runtime/system/SystemContext.h"
#include "bfx/runtime/tasks/SystemMCore.h"
#include "platform/threads/CriticalSection.h"
#include "platform/threads/Event.h"
#include "platform/threads/Thread.h"
#include "tests/support/MiddlewareSystemFixture.h"

namespace {

struct StepRecord {
  float dt;
  uint32_t thread;
};

// Written by the worker under the middleware lock, read by the test under it.
std::vector<StepRecord>& Steps() {
  static std::vector<StepRecord> steps;
  return steps;
}
platform::Event& FrameDone() {
  static platform::Event done(platform::EventReset::Auto);
  return done;
}

class RecordingComponent final : public bfx::SpaceComponent {
 public:
  explicit RecordingComponent(bfx::Space& space) : space_(space) {}
  void Simulate(float dt) override { Steps().push_back({dt, platform::GetCurrentThreadId()}); }
  bfx::Space* GetSpace() const override { return &space_; }

 private:
  bfx::Space& space_;
};

class RecordingModule final : public bfx::InstanceComponent {
 public:
  void CreateSpaceComponent(bfx::Space& space) override {
    space.SetComponent(bfx::kMovementSlot, new (bfx::kCategorySystem) RecordingComponent(space));
  }
};

class MulticoreThreadTest : public test::MiddlewareSystemFixture {
 protected:
  void SetUp() override {
    MiddlewareSystemFixture::SetUp();
    Steps().clear();
    FrameDone().Reset();
    bfx::SetMulticore(true);
    bfx::g_system->multicore->SetFrameDoneCallback([] { FrameDone().Signal(); });
    bfx::g_system->modules->Register(bfx::kMovementSlot, new (bfx::kCategorySystem) RecordingModule());
    bfx::Start();
  }
  /// Waits for the worker's frames until `count` steps have run; a copy of them.
  std::vector<StepRecord> WaitForSteps(size_t count) {
    for (;;) {
      {
        const bfx::MiddlewareLock lock;
        if (Steps().size() >= count) return Steps();
      }
      FrameDone().Wait(1000);
    }
  }
};

TEST_F(MulticoreThreadTest, TheStepRunsOnceOnTheWorkerWithTheFramesTime) {
  bfx::Simulate(0.033f, nullptr);
  const std::vector<StepRecord> steps = WaitForSteps(1);
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].dt, 0.033f);
  EXPECT_NE(steps[0].thread, platform::GetCurrentThreadId());
  bfx::PassThroughLock();
  EXPECT_EQ(bfx::GetSimulatedTime(), 0.033f);
}

TEST_F(MulticoreThreadTest, StepsQueuedBeforeTheWorkerWakesRunInOrder) {
  {
    // Holding the lock keeps the worker from the first step while the second is queued.
    const bfx::MiddlewareLock lock;
    bfx::g_system->multicore->Simulate(0.25f, nullptr);
    bfx::g_system->multicore->Simulate(0.5f, nullptr);
  }
  const std::vector<StepRecord> steps = WaitForSteps(2);
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].dt, 0.25f);
  EXPECT_EQ(steps[1].dt, 0.5f);
}

TEST_F(MulticoreThreadTest, NewWorkerParametersMakeANewWorker) {
  bfx::WorkerParams params;
  bfx::Simulate(0.1f, &params);
  const uint32_t first = WaitForSteps(1)[0].thread;
  bfx::Simulate(0.1f, &params);
  EXPECT_EQ(WaitForSteps(2)[1].thread, first);
  params.priority = 1;
  bfx::Simulate(0.1f, &params);
  EXPECT_NE(WaitForSteps(3)[2].thread, first);
}

}  // namespace
