/*
 * Checks three ways of smoothing values over time. The spring keeps its output continuous by
 * moving a jump of the input into a decaying offset, the history estimates ahead from a limited
 * number of timed samples, and the filter weighs the newest samples of a ring. The objects carry
 * state from call to call, so the expected numbers depend on the order of the updates.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math/SampleHistory.h"
#include "engine/core/math/SincFilter.h"
#include "engine/core/math/SpringDamper.h"

namespace zyn {
namespace {

TEST(SpringDamperTest, CriticalDampingSettlesOnAStepWithoutOvershoot) {
  SpringDamper spring{0.0f, 0.0f, 0.0f, 2.0f, 1.0f};
  spring.Update(1.0f, 1.0f / 30.0f);
  float previous = spring.Value();
  EXPECT_LT(previous, 0.2f);  // the jump itself is absorbed by the offset
  for (int i = 0; i < 120; ++i) {
    spring.Update(1.0f, 1.0f / 30.0f);
    EXPECT_GE(spring.Value(), previous);
    EXPECT_LE(spring.Value(), 1.0f);
    previous = spring.Value();
  }
  EXPECT_NEAR(spring.Value(), 1.0f, 1e-3f);
}

TEST(SpringDamperTest, StaysStableForLongStepsAndStandsStillForZeroSteps) {
  SpringDamper spring{0.0f, 0.0f, 0.0f, 10.0f, 0.2f};
  spring.Update(5.0f, 2.0f);
  for (int i = 0; i < 20; ++i) spring.Update(5.0f, 2.0f);
  EXPECT_NEAR(spring.Value(), 5.0f, 1e-3f);

  // The value is input + offset, 2.5. The input goes up by 1, so the offset drops from 0.5 to
  // -0.5, and with no time elapsed the value stays 2.5.
  SpringDamper still{2.0f, 0.5f, 0.3f, 2.0f, 1.0f};
  still.Update(3.0f, 0.0f);
  EXPECT_EQ(still.input, 3.0f);
  EXPECT_EQ(still.offset, -0.5f);
  EXPECT_EQ(still.velocity, 0.3f);
  EXPECT_EQ(still.Value(), 2.5f);
}

TEST(SampleHistoryTest, OneSampleEstimatesItself) {
  for (uint32_t mode : {SampleHistory::kModeTrend, SampleHistory::kModeAverageRate}) {
    SampleHistory history(mode, 4);
    EXPECT_EQ(history.Estimate(1.0f), 0.0f);
    history.Add(3.0f, 0.5f);
    EXPECT_EQ(history.Estimate(1.0f), 3.0f) << mode;
  }
}

TEST(SampleHistoryTest, TrendRunsFromTheOldestHeldSampleToTheNewest) {
  SampleHistory history(SampleHistory::kModeTrend, 3);
  for (float v : {100.0f, 0.0f, 1.0f, 2.0f}) history.Add(v, 1.0f);  // 100 has dropped out
  EXPECT_EQ(history.Stored(), 3u);
  EXPECT_EQ(history.TotalAdded(), 4u);
  EXPECT_FLOAT_EQ(history.Average(), 1.0f);
  // The rise 2 - 0 is spread over the held time of 3 and continued from the newest value: 2 + 1.5
  // * 2 / 3 = 3. Blend then goes a quarter of the way from 3 to 10, giving 4.75.
  EXPECT_FLOAT_EQ(history.Estimate(1.5f), 2.0f + 1.5f * 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(history.Blend(10.0f, 1.5f, 0.25f), 3.0f + 7.0f * 0.25f);
}

TEST(SampleHistoryTest, AverageRateAppliesTheMeanRateToTheMeanValue) {
  SampleHistory history(SampleHistory::kModeAverageRate, 4);
  for (float v : {0.0f, 2.0f, 4.0f}) history.Add(v, 1.0f);
  // Rates 2 and 2 over three samples, from the mean 2 at the middle of the held time.
  EXPECT_FLOAT_EQ(history.Estimate(0.5f), 4.0f / 3.0f * (0.5f + 1.5f) + 2.0f);

  SampleHistory gap(SampleHistory::kModeAverageRate, 4);
  gap.Add(0.0f, 0.0f);  // no time span: no rate
  gap.Add(2.0f, 1.0f);
  gap.Add(4.0f, 1.0f);
  // The pair starting at the sample without time adds no rate, leaving one rate of 2 over three
  // samples. Half of the held time 2 is 1, so the result is 2 / 3 + 2.
  EXPECT_FLOAT_EQ(gap.Estimate(0.0f), 2.0f / 3.0f * 1.0f + 2.0f);

  SampleHistory unknown(7, 4);
  unknown.Add(1.0f, 1.0f);
  EXPECT_EQ(unknown.Estimate(1.0f), 0.0f);
}

TEST(SampleHistoryTest, ACapacityOfZeroHoldsTheNewestSample) {
  SampleHistory history(SampleHistory::kModeTrend, 0);
  history.Add(5.0f, 1.0f);
  history.Add(7.0f, 1.0f);
  EXPECT_EQ(history.Stored(), 1u);
  EXPECT_EQ(history.Estimate(2.0f), 7.0f);
}

TEST(SincFilterTest, EqualSamplesPassAndAZeroCutoffAverages) {
  SincFilter filter;
  filter.Setup(7, 7, 3, 2);
  for (int i = 0; i < 7; ++i) filter.Push(4.0f);
  EXPECT_FLOAT_EQ(filter.Output(), 4.0f);

  SincFilter mean;
  // The ring holds 6 but the window is 4, so the two 100s are left out: (1 + 2 + 3 + 6) / 4 = 3.
  mean.Setup(6, 4, 2, 0);
  float last = 0.0f;
  for (float v : {100.0f, 100.0f, 1.0f, 2.0f, 3.0f, 6.0f}) last = mean.Push(v);
  EXPECT_FLOAT_EQ(last, 3.0f);  // the four newest
}

TEST(SincFilterTest, ASymmetricKernelKeepsTheMiddleOfARamp) {
  SincFilter filter;
  filter.Setup(7, 7, 3, 1);
  for (int i = 1; i <= 9; ++i) filter.Push(static_cast<float>(i));  // the ring wraps
  EXPECT_NEAR(filter.Output(), 6.0f, 1e-5f);
  filter.Offset(10.0f);
  EXPECT_NEAR(filter.Output(), 16.0f, 1e-5f);
  EXPECT_NEAR(filter.Push(20.0f), 17.0f, 1e-5f);  // the shifted ramp goes on: 13..19 plus 20
}

TEST(SincFilterTest, AnOverlongRingIsHeldToItsStorage) {
  SincFilter filter;
  filter.Setup(151, 151, 75, 0);
  // The last 100 pushes are ones; a ring that really held 151 would average about 0.66.
  for (int i = 0; i < 300; ++i) filter.Push(i < 200 ? 0.0f : 1.0f);
  EXPECT_FLOAT_EQ(filter.Output(), 1.0f);  // only the newest 100 are held
}

}  // namespace
}  // namespace zyn
