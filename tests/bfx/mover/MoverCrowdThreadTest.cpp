// One crowd sent on seeded gotos, stepped on the "BFX multicore" worker and on the calling
// thread: with no call between the frames both end in the same state.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/bfx/mover/WalkerRig.h"
#include "tests/bfx/planner/PlannerWorkerSteps.h"

namespace {

using bfx::Vec3;

constexpr int kCrowd = 12;
constexpr int kFrames = 90;
constexpr unsigned kSeed = 151;

class MoverCrowdThreadTest : public test::WalkerRig {
 protected:
  void SetUp() override {
    WalkerRig::SetUp();
    Load(test::kOpenCells);
  }
  /// The crowd's positions after kFrames frames, stepped on the worker or here.
  std::vector<Vec3> RunCrowd(bool onWorker) {
    std::mt19937 random(kSeed);
    std::uniform_real_distribution<float> spot(50.0f, 950.0f);
    std::vector<bfx::MoverImpl*> crowd;
    for (int i = 0; i < kCrowd; ++i) {
      bfx::MoverImpl* mover = Make({spot(random), spot(random), 0.0f});
      mover->GotoPos({spot(random), spot(random), 0.0f}, bfx::GoalOptions(), false);
      crowd.push_back(mover);
    }
    if (onWorker) test::StartPlannerWorker();
    for (int frame = 0; frame < kFrames; ++frame) {
      if (onWorker) {
        bfx::Simulate(test::kPlannerWorkerFrame, nullptr);
        test::PlannerWorkerFrameDone().Wait(test::kPlannerWorkerWaitMs);
      } else {
        Step(test::kPlannerWorkerFrame);
      }
    }
    if (onWorker) bfx::SetMulticore(false);
    std::vector<Vec3> ends;
    for (bfx::MoverImpl* mover : crowd) {
      ends.push_back(mover->GetPosition());
      delete mover;
    }
    return ends;
  }
};

TEST_F(MoverCrowdThreadTest, ACrowdOnTheWorkerEndsAsOneSteppedHere) {
  const std::vector<Vec3> here = RunCrowd(false);
  const std::vector<Vec3> worker = RunCrowd(true);
  ASSERT_EQ(here.size(), worker.size());
  int moved = 0;
  for (size_t i = 0; i < here.size(); ++i) {
    EXPECT_EQ(here[i], worker[i]) << i;
  }
  std::mt19937 random(kSeed);
  std::uniform_real_distribution<float> spot(50.0f, 950.0f);
  for (size_t i = 0; i < here.size(); ++i) {
    const Vec3 start{spot(random), spot(random), 0.0f};
    spot(random);
    spot(random);
    if (bfx::Vec3Length(here[i] - start) > 10.0f) ++moved;
  }
  EXPECT_GT(moved, kCrowd / 2) << "the crowd walked";
}

}  // namespace
