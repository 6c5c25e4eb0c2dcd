// Flyers stepped on the "BFX multicore" worker while the calling thread sends them on and
// reads them back between and during its frames: every call takes the middleware lock.
#include <gtest/gtest.h>

#include <vector>

#include "tests/bfx/mover/Mover3DFixture.h"
#include "tests/bfx/planner/PlannerWorkerSteps.h"

namespace {

constexpr int kFlyers = 4;
constexpr int kFlightFrames = 240;

class Mover3DThreadTest : public test::Mover3DFixture {};

TEST_F(Mover3DThreadTest, FlyersOnTheWorkerTakeGotosAndAnswerFromTheCallingThread) {
  Hall(6);
  std::vector<bfx::Mover3DImpl*> flyers;
  for (int i = 0; i < kFlyers; ++i) flyers.push_back(Flyer({5.0f + 2.0f * i, 5, 5}));
  for (bfx::Mover3DImpl* flyer : flyers) flyer->GotoPos3D({55, 5, 5}, bfx::kStopAtGoal, false);
  test::StartPlannerWorker();
  for (int frame = 0; frame < kFlightFrames; ++frame) {
    bfx::Simulate(test::kPlannerWorkerFrame, nullptr);
    // While the worker may still be stepping them.
    for (bfx::Mover3DImpl* flyer : flyers) {
      (void)flyer->GetPosition3D();
      (void)flyer->GetVelocity3D();
      if (frame == kFlightFrames / 2) flyer->GotoPos3D({35, 5, 5}, bfx::kStopAtGoal, false);
    }
    test::PlannerWorkerFrameDone().Wait(test::kPlannerWorkerWaitMs);
  }
  bfx::SetMulticore(false);
  for (bfx::Mover3DImpl* flyer : flyers) {
    EXPECT_GT(flyer->GetPosition3D().x, 20.0f);
    EXPECT_FLOAT_EQ(flyer->lastGoal.x, 35.0f);
  }
}

}  // namespace
