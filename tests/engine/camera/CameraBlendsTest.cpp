/*
 * Checks the blended camera values: an angle, a vector, a point override and a depth of field
 * record. They share one life: At gives a value at rest, SetTarget starts a blend with a duration
 * and a curve, Advance adds elapsed time and GetValue reads the mix. The tests use that order,
 * leaving Advance out where a duration of zero must finish the blend by itself. Further tests
 * cover the depth of field record's own rules for combining and clamping.
 */
#include "engine/camera/CameraBlends.h"

#include <gtest/gtest.h>

#include "engine/core/math/Scalar.h"

namespace zyn {
namespace camera_blends_test {

// Radians per degree, so that the cases can be written in degrees while the blends work in
// radians.
constexpr float kDegree = 0.017453292f;

TEST(BlendedAngleTest, TakesTheShorterWayRoundThroughPi) {
  BlendedAngle yaw = BlendedAngle::At(170.0f * kDegree);
  yaw.SetTarget(-170.0f * kDegree, 1.0f, kBlendLinear);
  // The plain difference is -340 degrees, the short way is +20. Direction 1 marks a blend that
  // climbs through pi to 190 degrees, which is -170 again.
  EXPECT_EQ(yaw.direction, 1);
  yaw.Advance(0.5f);
  // Half way along 20 degrees through 180, not through 0.
  EXPECT_NEAR(std::fabs(yaw.GetValue()), kPi, 1e-4f);
  yaw.Advance(0.5f);
  // The end must come back wrapped as -170, not as the 190 degrees that the climb reaches.
  EXPECT_NEAR(yaw.GetValue(), -170.0f * kDegree, 1e-4f);

  struct Case {
    float from, to;  // degrees
    // 1 for a wrap upwards through pi, -1 for one downwards through -pi, 0 when the straight
    // difference is already the short one.
    int32_t direction;
    float quarter;   // value a quarter of the way, degrees
  } cases[] = {
      {-170.0f, 170.0f, -1, -175.0f},  // the other way round through -180
      {10.0f, 50.0f, 0, 20.0f},        // no wrap: a plain blend
      {-30.0f, 30.0f, 0, -15.0f},
  };
  for (const Case& c : cases) {
    BlendedAngle angle = BlendedAngle::At(c.from * kDegree);
    angle.SetTarget(c.to * kDegree, 2.0f, kBlendLinear);
    EXPECT_EQ(angle.direction, c.direction) << c.from << " -> " << c.to;
    // Half a second of a two second linear blend is a quarter of the way: 10 + 0.25 * 40 = 20, and
    // for the wrapped case -170 - 0.25 * 20 = -175.
    angle.Advance(0.5f);
    EXPECT_NEAR(angle.GetValue(), c.quarter * kDegree, 1e-4f) << c.from << " -> " << c.to;
  }
}

TEST(BlendedAngleTest, ATimeOfZeroSetsAtOnceAndTargetsAreWrapped) {
  BlendedAngle yaw = BlendedAngle::At(0.0f);
  yaw.SetTarget(3.0f * kPi, 0.0f, kBlendEaseInOut);  // one and a half turns: pi
  EXPECT_TRUE(yaw.IsFinished());
  // The sign is dropped because pi and -pi are the same heading, and rounding can put the wrapped
  // target on either side.
  EXPECT_NEAR(std::fabs(yaw.GetValue()), kPi, 1e-5f);
  // A retarget half way starts from where the blend is.
  yaw = BlendedAngle::At(0.0f);
  yaw.SetTarget(1.0f, 1.0f, kBlendLinear);
  yaw.Advance(0.5f);
  yaw.SetTarget(-1.0f, 1.0f, kBlendLinear);
  // Half of the way from 0 to 1 had been covered, so the second blend starts at 0.5 and the view
  // doesn't jump.
  EXPECT_NEAR(yaw.start, 0.5f, 1e-6f);
  // Filled by hand instead of through SetTarget: with the next two floats zero, GetValue answers
  // 0.75, the second value, and not 0.25.
  const BlendedAngle zeroed = {0.25f, 0.75f, 0.0f, 0.0f, 0, kBlendLinear};
  EXPECT_EQ(zeroed.GetValue(), 0.75f);
  // 4.0 lies above pi, so one turn comes off: about -2.283. Pi itself stays as it is, so the upper
  // end belongs to the range.
  EXPECT_EQ(WrapAngle(4.0f), 4.0f - kTwoPi);
  EXPECT_EQ(WrapAngle(-4.0f), -4.0f + kTwoPi);
  EXPECT_EQ(WrapAngle(kPi), kPi);
}

TEST(CameraBlendRecordsTest, EveryRecordSetAtTimeZeroHoldsTheNewValueAtOnce) {
  BlendedVector vector = BlendedVector::At({0.5f, 1.0f, 0.0f, 0.0f});
  vector.SetTarget({1.0f, 2.0f, 3.0f, 1.0f}, 0.0f, kBlendCubic);
  // Nothing calls Advance here: SetTarget itself must set progress to 1 when the time is zero.
  EXPECT_EQ(vector.progress, 1.0f);
  EXPECT_EQ(vector.GetValue().z, 3.0f);
  EXPECT_EQ(vector.GetValue().w, 1.0f);

  BlendedPointOverride point = BlendedPointOverride::At(PointOverride{});
  point.SetTarget(PointOverride::MakeForPoint(2.0f, 3.0f, 50.0f, {1, 2, 3, 0}, 1.0f), 0.0f, kBlendLinear);
  EXPECT_EQ(point.progress, 1.0f);
  // MakeForPoint takes this strength as a percentage and stores a fraction, so 50 becomes 0.5 in
  // pointB.w.
  EXPECT_FLOAT_EQ(point.GetValue().pointB.w, 0.5f);
  EXPECT_FLOAT_EQ(point.GetValue().weight, 1.0f);

  BlendedDepthOfField dof = BlendedDepthOfField::At(DepthOfFieldParams{});
  dof.SetTarget(DepthOfFieldParams::MakeForDistance(250.0f, 10, 20, 30, 40, 50, 60, 1.0f), 0.0f, kBlendLinear);
  EXPECT_EQ(dof.progress, 1.0f);
  EXPECT_FLOAT_EQ(dof.GetValue().targetDistance, 250.0f);
  EXPECT_FLOAT_EQ(dof.GetValue().enable, 1.0f);
}

TEST(CameraBlendRecordsTest, VectorsBlendAllFourLanesAndPointOverridesMixEveryFloat) {
  BlendedVector vector = BlendedVector::At({0.0f, 0.0f, 0.0f, 0.0f});
  vector.SetTarget({4.0f, 8.0f, -4.0f, 1.0f}, 2.0f, kBlendLinear);
  // A quarter of the two seconds. The w lane must move with the others: 0 to 1 gives 0.25.
  vector.Advance(0.5f);
  const Vector4 v = vector.GetValue();
  EXPECT_FLOAT_EQ(v.x, 1.0f);
  EXPECT_FLOAT_EQ(v.y, 2.0f);
  EXPECT_FLOAT_EQ(v.z, -1.0f);
  EXPECT_FLOAT_EQ(v.w, 0.25f);

  BlendedPointOverride point = BlendedPointOverride::At(PointOverride{});
  // Make stores the 0.5 in pointB.w as given, unlike MakeForPoint with its percentage; half way
  // from 0 it reads 0.25.
  point.SetTarget(PointOverride::Make(1.5f, 3.0f, {0.0f, 1.0f, 0, 0}, {8, 0, 0, 0}, {0, 8, 0, 0.5f}, 1.0f), 1.0f,
                  kBlendLinear);
  point.Advance(0.5f);
  const PointOverride p = point.GetValue();
  EXPECT_FLOAT_EQ(p.valueA, 1.0f);        // 0.5 -> 1.5
  EXPECT_FLOAT_EQ(p.valueB, 2.0f);        // 1 -> 3
  EXPECT_FLOAT_EQ(p.screenPoint.x, 0.25f);  // 0.5 -> 0
  EXPECT_FLOAT_EQ(p.screenPoint.y, 0.75f);  // 0.5 -> 1
  EXPECT_FLOAT_EQ(p.pointA.x, 4.0f);
  EXPECT_FLOAT_EQ(p.pointB.w, 0.25f);
  EXPECT_FLOAT_EQ(p.weight, 0.5f);
}

// Combine adds the numbers without weighing them, so on and off give a distance of 100 + 300 =
// 400. The instance and bone can't be added and come from one side, which makes the tie rule
// matter.
TEST(DepthOfFieldParamsTest, CombineKeepsTheFocusOfTheHeavierRecordAndSumsTheRest) {
  DepthOfFieldParams on = DepthOfFieldParams::MakeForDistance(100.0f, 10, 20, 30, 40, 50, 60, 1.0f);
  on.instance = {5, 55};
  on.bone = 3;
  DepthOfFieldParams off = DepthOfFieldParams::MakeForDistance(300.0f, 1, 2, 3, 4, 5, 6, 0.0f);
  off.instance = {7, 77};
  off.bone = 9;
  struct Case {
    const DepthOfFieldParams& a;
    const DepthOfFieldParams& b;
    InstanceHandle focus;
    int32_t bone;
  } cases[] = {
      {on, off, {5, 55}, 3},   // a heavier
      {off, on, {5, 55}, 3},   // b heavier
      {off, off, {7, 77}, 9},  // a tie: b's
  };
  for (const Case& c : cases) {
    const DepthOfFieldParams sum = DepthOfFieldParams::Combine(c.a, c.b);
    EXPECT_EQ(sum.instance, c.focus);
    EXPECT_EQ(sum.bone, c.bone);
    EXPECT_FLOAT_EQ(sum.targetDistance, c.a.targetDistance + c.b.targetDistance);
    EXPECT_FLOAT_EQ(sum.farDepthOfField, c.a.farDepthOfField + c.b.farDepthOfField);
    EXPECT_FLOAT_EQ(sum.enable, c.a.enable + c.b.enable);
  }
  // A blend between them weighs each side and keeps the heavier focus.
  BlendedDepthOfField dof = BlendedDepthOfField::At(on);
  // At a quarter the sides weigh 0.75 and 0.25, so the distance is 75 + 75 = 150, and the focus
  // stays with the first record.
  dof.SetTarget(off, 1.0f, kBlendLinear);
  dof.Advance(0.25f);
  const DepthOfFieldParams quarter = dof.GetValue();
  EXPECT_EQ(quarter.instance, on.instance);
  EXPECT_FLOAT_EQ(quarter.targetDistance, 0.75f * 100.0f + 0.25f * 300.0f);
  EXPECT_FLOAT_EQ(quarter.enable, 0.75f);
}

TEST(DepthOfFieldParamsTest, StrengthsAndPercentsAreKeptWithinZeroToAHundred) {
  const DepthOfFieldParams dof = DepthOfFieldParams::MakeForInstance(nullptr, 2, -5.0f, 1, 2, 150.0f, 4, 5, 1.0f);
  EXPECT_EQ(dof.instance, (InstanceHandle{0, 0}));
  // No distance is passed for an instance focus; the record holds this constant even when the
  // instance is null.
  EXPECT_EQ(dof.targetDistance, DepthOfFieldParams::kInstanceFocusDistance);
  EXPECT_EQ(dof.nearBlurStrength, 0.0f);
  EXPECT_EQ(dof.farBlurStrength, 100.0f);
  // The percentage is limited as well as scaled: 250 gives 1 and not 2.5, and -3 gives 0.
  EXPECT_FLOAT_EQ(PointOverride::MakeForPoint(0, 0, 250.0f, {}, 1).pointB.w, 1.0f);
  EXPECT_FLOAT_EQ(PointOverride::MakeForPoint(0, 0, -3.0f, {}, 1).pointB.w, 0.0f);
}

}  // namespace camera_blends_test
}  // namespace zyn
