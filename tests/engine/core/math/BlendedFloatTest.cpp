/*
 * Checks a float that moves to a target over time along a chosen curve. SetTarget takes the
 * current value as the new start, Advance moves progress from 0 towards 1, and GetValue maps
 * progress through the curve between start and target.
 */
#include "engine/core/math/BlendedFloat.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zyn {
namespace blended_float_test {

TEST(BlendCurvesTest, EachCurveRunsFromZeroToOneAlongItsShape) {
  // In the cubic row t = 0.25 gives 0.3375 + 0.1266 + 0.0156 = 0.4797, and t = 0.5 gives 0.7625.
  struct Case {
    int32_t curve;
    float quarter;  // value at t = 0.25
    float half;     // value at t = 0.5
  } cases[] = {
      {kBlendLinear, 0.25f, 0.5f},
      {kBlendEaseIn, 1.0f - std::cos(0.25f * 1.5707964f), 1.0f - std::cos(0.5f * 1.5707964f)},
      {kBlendEaseOut, std::sin(0.25f * 1.5707964f), std::sin(0.5f * 1.5707964f)},
      {kBlendEaseInOut, (1.0f - std::cos(0.25f * 3.1415927f)) * 0.5f, 0.5f},
      // The Bezier of 0, 0.8, 0.9, 1: 3(1-t)^2 t 0.8 + 3(1-t) t^2 0.9 + t^3.
      {kBlendCubic, 3 * 0.5625f * 0.25f * 0.8f + 3 * 0.75f * 0.0625f * 0.9f + 0.015625f,
       3 * 0.25f * 0.5f * 0.8f + 3 * 0.5f * 0.25f * 0.9f + 0.125f},
      {7, 0.25f, 0.5f},  // unknown curves are linear
      {-1, 0.25f, 0.5f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ApplyBlendCurve(0.0f, c.curve), 0.0f, 1e-6f) << c.curve;
    EXPECT_NEAR(ApplyBlendCurve(1.0f, c.curve), 1.0f, 1e-6f) << c.curve;
    EXPECT_NEAR(ApplyBlendCurve(0.25f, c.curve), c.quarter, 1e-6f) << c.curve;
    EXPECT_NEAR(ApplyBlendCurve(0.5f, c.curve), c.half, 1e-6f) << c.curve;
  }
}

TEST(BlendedFloatTest, RetargetingStartsFromTheCurrentValueAndATimeOfZeroJumps) {
  BlendedFloat value = BlendedFloat::At(2.0f);
  EXPECT_TRUE(value.IsFinished());
  EXPECT_EQ(value.GetValue(), 2.0f);

  // The rate is 1 / duration, 0.5 here, so advancing by 1 takes progress to 0.5 and the value to 2
  // + 4 * 0.5 = 4.
  value.SetTarget(6.0f, 2.0f, kBlendLinear);
  EXPECT_EQ(value.progress, 0.0f);
  EXPECT_FLOAT_EQ(value.rate, 0.5f);
  EXPECT_EQ(value.duration, 2.0f);
  value.Advance(1.0f);
  EXPECT_FLOAT_EQ(value.GetValue(), 4.0f);

  // Half way there it turns back: the new blend starts at 4, not at 2 or 6.
  value.SetTarget(0.0f, 1.0f, kBlendEaseInOut);
  EXPECT_FLOAT_EQ(value.start, 4.0f);
  value.Advance(5.0f);  // clamped at the end
  EXPECT_EQ(value.progress, 1.0f);
  EXPECT_FLOAT_EQ(value.GetValue(), 0.0f);

  // A time of zero or less has no usable rate: progress goes straight to 1, and a negative
  // duration is stored as 0.
  for (float time : {0.0f, -1.0f}) {
    value.SetTarget(9.0f, time, kBlendCubic);
    EXPECT_EQ(value.progress, 1.0f) << time;
    EXPECT_EQ(value.rate, 0.0f) << time;
    EXPECT_EQ(value.duration, 0.0f) << time;
    EXPECT_FLOAT_EQ(value.GetValue(), 9.0f) << time;
  }
}

}  // namespace blended_float_test
}  // namespace zyn
