#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/camera/framing/CameraCandidates.h"
#include "engine/camera/framing/LookObject.h"
#include "engine/core/random/RuntimeRand.h"

namespace zyn::look_test {

// A signal whose filter passes samples straight through (a window of one).
LookSignal Ramp(float a, float b) {
  static const float kSamples[] = {0.0f, 10.0f, 20.0f};
  LookSignal signal;
  signal.SetSamples(3, kSamples);
  signal.SetPeriod(a, b);
  signal.filter.Reset(0.0f, 0, 0);
  return signal;
}

TEST(LookSignalTest, StepsAnswerTheRateOfTheLoopedSamples) {
  LookSignal signal = Ramp(1.0f, 1.0f);  // a loop of one second
  // A quarter in: half way from sample 0 to sample 1, i.e. 5; a rate of 5 / 0.25.
  EXPECT_NEAR(signal.Step(0.25f), 20.0f, 1e-4f);
  EXPECT_NEAR(signal.last, 5.0f, 1e-5f);
  // Three quarters in: the last segment runs from sample 1 back to sample 0.
  signal.Step(0.5f);
  EXPECT_NEAR(signal.last, 5.0f, 1e-5f);
  // A step longer than the whole period still reads inside the samples.
  signal.Step(3.6f);
  EXPECT_TRUE(std::isfinite(signal.last));
}

TEST(LookSignalTest, AZeroOrBrokenPeriodAndAPausedFrameGiveZeroAndKeepTheLastValue) {
  const float kInfinity = std::numeric_limits<float>::infinity();
  const struct Case {
    float a, b, dt;
  } cases[] = {{1.0f, 0.0f, 0.1f}, {0.0f, 1.0f, 0.1f}, {kInfinity, 1.0f, 0.1f}, {1.0f, std::nanf(""), 0.1f},
               {1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, -0.1f}};
  for (const Case& c : cases) {
    LookSignal signal = Ramp(c.a, c.b);
    signal.last = 3.0f;
    EXPECT_EQ(signal.Step(c.dt), 0.0f) << c.a << " " << c.b << " " << c.dt;
    EXPECT_EQ(signal.last, 3.0f);
  }
  LookSignal empty;
  EXPECT_EQ(empty.Step(0.1f), 0.0f);
  const float one = 7.0f;
  LookSignal single;
  single.SetSamples(1, &one);
  single.filter.Reset(0.0f, 0, 0);
  single.Step(0.3f);
  EXPECT_EQ(single.last, 7.0f);
  EXPECT_FALSE(single.SetSamples(LookSignal::kMaxSampleCount, &one));
  EXPECT_EQ(single.SampleCount(), 0u);
}

TEST(LookObjectTest, ResetWidensTheFiltersAndWithoutSignalsTheRotationStaysStraight) {
  LookObject look;
  look.rollDegrees = 0.0f;
  look.Step(1.0f / 30.0f);
  const Quaternion q = look.GetRotation();
  EXPECT_NEAR(q.w, 1.0f, 1e-6f);
  look.signals[0].elapsed = 2.0f;
  look.Reset();
  EXPECT_EQ(look.signals[0].elapsed, 0.0f);
  // A reset filter holds its start value: pushing it changes nothing.
  EXPECT_EQ(look.outputFilters[1].Push(0.0f), 0.0f);
}

TEST(SampleFilterTest, ResetFillsTheFirstHalfWidthSlotsWithTheStartValue) {
  SincFilter filter;
  filter.Reset(4.0f, 2, 1);
  EXPECT_EQ(filter.Output(), 4.0f);
  // Window of five: two samples of 4 and three of 0 before this push of 4.
  const float out = filter.Push(4.0f);
  EXPECT_GT(out, 0.0f);
  EXPECT_LT(out, 4.0f);
}

CameraCandidate At(float x) {
  CameraCandidate c;
  c.state.position = {x, 0.0f, 0.0f, 0.0f};
  return c;
}

TEST(CameraCandidatesTest, SortingByDistanceAndTheBestScore) {
  CameraCandidate candidates[] = {At(30.0f), At(-10.0f), At(20.0f), At(5.0f)};
  EXPECT_EQ(FindBestCameraCandidate(candidates, 1), 0u);
  SortCameraCandidatesByDistance({0.0f, 0.0f, 0.0f, 0.0f}, candidates, 4);
  const float order[] = {5.0f, -10.0f, 20.0f, 30.0f};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(candidates[i].state.position.x, order[i]);
    EXPECT_EQ(candidates[i].sortPosition.x, order[i]);
  }
  EXPECT_EQ(candidates[1].score, 100.0f);
  candidates[3].score = 1.0f;
  candidates[2].score = 1.0f;
  EXPECT_EQ(FindBestCameraCandidate(candidates, 4), 2u);  // the first of the smallest
}

TEST(CameraCandidatesTest, AShuffleMovesWholeRecords) {
  RuntimeSeedRand(7);
  CameraCandidate candidates[] = {At(1.0f), At(2.0f), At(3.0f), At(4.0f), At(5.0f)};
  for (CameraCandidate& c : candidates) c.cameraData = static_cast<uint32_t>(c.state.position.x);
  ShuffleCameraCandidates(candidates, 5);
  float sum = 0.0f;
  for (const CameraCandidate& c : candidates) {
    EXPECT_EQ(c.cameraData, static_cast<uint32_t>(c.state.position.x));
    sum += c.state.position.x;
  }
  EXPECT_EQ(sum, 15.0f);
}

}  // namespace zyn::look_test
