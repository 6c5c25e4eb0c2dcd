#pragma once
// The "BFX multicore" worker in threaded planner tests: started with a signal at the end of
// each of its frames, then stepped a frame and waited out until what a handle waits for has run.
//
//   test::StartPlannerWorker();
//   test::StepPlannerWorkerWhile([&] { return handle.GetBlock()->IsPending(); });

#include <cstdint>

#include "bfx/runtime/system/MiddlewareLock.h"
#include "bfx/runtime/system/Simulation.h"
#include "bfx/runtime/system/SystemContext.h"
#include "bfx/runtime/tasks/SystemMCore.h"
#include "platform/threads/Event.h"

namespace test {

inline constexpr float kPlannerWorkerFrame = 0.033f;
inline constexpr uint32_t kPlannerWorkerWaitMs = 1000;

inline platform::Event& PlannerWorkerFrameDone() {
  static platform::Event done(platform::EventReset::Auto);
  return done;
}

inline void StartPlannerWorker() {
  PlannerWorkerFrameDone().Reset();
  bfx::SetMulticore(true);
  bfx::g_system->multicore->SetFrameDoneCallback([] { PlannerWorkerFrameDone().Signal(); });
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
