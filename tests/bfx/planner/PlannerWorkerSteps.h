#pragma once
// The "BFX multicore" worker in threaded planner tests: started with a signal at the end of
// each of its frames, then stepped a frame and waited out until what a handle waits for has run.
//
//   test::StartPlannerWorker();
//   test::StepPlannerWorkerWhile([&] { return handle.GetBlock()->IsPending(); });

#include <cstdint>

#include "bfx/runtime/handles/HandleBlock.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/MiddlewareLock.h"
#include "bfx/runtime/system/Simulation.h"
#include "bfx/runtime/system/SystemContext.h"
#include "bfx/runtime/tasks/SystemMCore.h"
#include "bfx/runtime/tasks/Task.h"
#include "platform/threads/Event.h"

namespace test {

inline constexpr float kPlannerWorkerFrame = 0.033f;
inline constexpr uint32_t kPlannerWorkerWaitMs = 1000;

inline platform::Event& PlannerWorkerFrameDone() {
  static platform::Event done(platform::EventReset::Auto);
  return done;
}

inline platform::Event& PlannerWorkerDrainBegun() {
  static platform::Event begun(platform::EventReset::Auto);
  return begun;
}

inline void StartPlannerWorker() {
  PlannerWorkerFrameDone().Reset();
  PlannerWorkerDrainBegun().Reset();
  bfx::SetMulticore(true);
  bfx::g_system->multicore->SetFrameDoneCallback([] { PlannerWorkerFrameDone().Signal(); });
}

// Queued ahead of a frame's step: the worker runs it once its drain has noted the queue's
// tail, so whatever is queued after it waits for the next drain.
class DrainBegunTask final : public bfx::Task {
 public:
  DrainBegunTask() : Task(bfx::HandleBlock::Create()) {}
  void Run() override { PlannerWorkerDrainBegun().Signal(); }
};

/// Simulates a frame and returns once the worker is in that frame's drain: what is asked for
/// next is queued behind the drain's end and runs only in the following frame.
inline void SimulateWithWorkerBusy() {
  {
    const bfx::MiddlewareLock lock;
    bfx::g_system->multicore->QueueTask(new (bfx::kCategorySystem) DrainBegunTask());
  }
  bfx::Simulate(kPlannerWorkerFrame, nullptr);
  PlannerWorkerDrainBegun().Wait(kPlannerWorkerWaitMs);
}

/// Simulates a frame, then waits for the worker's frames while `waiting()` (asked under the
/// middleware lock) holds.
template <class Waiting>
void StepPlannerWorkerWhile(Waiting waiting) {
  bfx::Simulate(kPlannerWorkerFrame, nullptr);
  for (;;) {
    {
      const bfx::MiddlewareLock lock;
      if (!waiting()) return;
    }
    PlannerWorkerFrameDone().Wait(kPlannerWorkerWaitMs);
  }
}

}  // namespace test
