#include "game/shell/timing/FrameStepTimes.h"

#include <gtest/gtest.h>

namespace {

uint64_t g_stepNow = 0;
uint64_t StepClock() { return g_stepNow; }

class FrameStepTimesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = zyn::SetFrameStepClock(&StepClock);
    zyn::ResetFrameStepTimes();
    g_stepNow = 5000;
  }
  void TearDown() override {
    zyn::ResetFrameStepTimes();
    zyn::SetFrameStepClock(previous_);
  }

  // One frame: each step of the list takes its nanoseconds, in order.
  static void Frame(std::initializer_list<std::pair<zyn::FrameStep, uint64_t>> steps) {
    zyn::StartFrameSteps();
    for (const auto& [step, nanoseconds] : steps) {
      g_stepNow += nanoseconds;
      zyn::EndFrameStep(step);
    }
  }

  zyn::FrameStepClock previous_ = nullptr;
};

// A step that comes back later in the frame adds to its time; time between runs of steps
// (StartFrameSteps again) goes to no step; a warm-up window's times are dropped.
TEST_F(FrameStepTimesTest, MeasuredWindowsGatherEachStepsTimeAndWarmUpWindowsDropIt) {
  using zyn::FrameStep;
  Frame({{FrameStep::kWorld, 900}, {FrameStep::kPhysics, 400}});
  zyn::CloseFrameStepWindow(false);  // warm-up
  Frame({{FrameStep::kWorld, 100}, {FrameStep::kPhysics, 30}, {FrameStep::kWorld, 20}, {FrameStep::kCloth, 7}});
  g_stepNow += 1000000;  // the rest of the loop: menus, sound, input
  Frame({{FrameStep::kScripts, 50}});
  zyn::CloseFrameStepWindow(true);
  Frame({{FrameStep::kAnimation, 60}, {FrameStep::kRenderGlue, 5}});
  zyn::CloseFrameStepWindow(true);
  Frame({{FrameStep::kWorld, 9999}});  // an unfinished window counts nowhere

  const struct {
    FrameStep step;
    uint64_t nanoseconds;
  } expected[] = {
      {FrameStep::kWorld, 120},     {FrameStep::kScripts, 50}, {FrameStep::kPhysics, 30},
      {FrameStep::kAnimation, 60},  {FrameStep::kCloth, 7},    {FrameStep::kRenderGlue, 5},
  };
  for (const auto& e : expected) {
    EXPECT_EQ(zyn::GetMeasuredFrameStepNanoseconds(e.step), e.nanoseconds) << static_cast<int>(e.step);
  }

  zyn::ResetFrameStepTimes();
  EXPECT_EQ(zyn::GetMeasuredFrameStepNanoseconds(FrameStep::kWorld), 0u);
}

// The player's step runs inside the world's: its time is its own, and the world's is what
// is left of the world step around it.
TEST_F(FrameStepTimesTest, NestedPlayerStepIsTakenOutOfTheStepAroundIt) {
  using zyn::FrameStep;
  zyn::StartFrameSteps();
  g_stepNow += 100;
  zyn::BeginNestedFrameStep();
  g_stepNow += 40;
  zyn::EndNestedFrameStep(FrameStep::kPlayer);
  g_stepNow += 10;
  zyn::BeginNestedFrameStep();
  g_stepNow += 5;
  zyn::EndNestedFrameStep(FrameStep::kPlayer);
  g_stepNow += 1;
  zyn::EndFrameStep(FrameStep::kWorld);
  g_stepNow += 30;
  zyn::EndFrameStep(FrameStep::kPhysics);
  zyn::CloseFrameStepWindow(true);
  EXPECT_EQ(zyn::GetMeasuredFrameStepNanoseconds(FrameStep::kPlayer), 45u);
  EXPECT_EQ(zyn::GetMeasuredFrameStepNanoseconds(FrameStep::kWorld), 111u);
  EXPECT_EQ(zyn::GetMeasuredFrameStepNanoseconds(FrameStep::kPhysics), 30u);
}

}  // namespace
