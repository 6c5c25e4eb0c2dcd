/*
 * Steps the camera's value followers with chosen frame times and compares them with worked
 * numbers. The tests fill in the follower and spring structs directly, call Step with the frame
 * time in seconds and read the fields back. SmoothedFloat switches between a rate-limited
 * follower, a timed blend and a spring, and its test carries one value through them in that order,
 * each stage starting where the one before left it.
 */
#include "engine/camera/components/CameraFollowers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zyn {
namespace camera_followers_test {

TEST(RateLimitedFollowerTest, MovesAFractionOfTheWayWithinItsRateLimit) {
  struct Case {
    float divisor, rateLimit, dt;
    float after;  // current after one step from 0 towards 12
  } cases[] = {
      {1.0f, 0.0f, 1.0f / 30.0f, 12.0f},  // divisor 1, no limit: there in one step
      {4.0f, 0.0f, 1.0f / 30.0f, 3.0f},
      {1.0f, 2.0f, 1.0f / 30.0f, 2.0f},   // 2 per 1/30 s
      {1.0f, 2.0f, 1.0f / 15.0f, 4.0f},
  };
  for (const Case& c : cases) {
    RateLimitedFollower follower = {0.0f, 12.0f, 0.0f, c.rateLimit, c.divisor};
    follower.Step(c.dt);
    EXPECT_FLOAT_EQ(follower.current, c.after) << c.divisor << " " << c.rateLimit;
    // velocity holds the distance moved in this step, not a speed per second: the 1/15 s case
    // moves 4 and stores 4.
    EXPECT_FLOAT_EQ(follower.velocity, c.after);
  }
  RateLimitedFollower down = {0.0f, -12.0f, 0.0f, 2.0f, 1.0f};
  down.Step(1.0f / 30.0f);
  EXPECT_FLOAT_EQ(down.current, -2.0f);
}

TEST(SubsteppedSpringTest, LongFramesRunInQuarterPeriodSubstepsTowardsAMovingTarget) {
  // frequency 10: sub-steps of 1/40 s. A frame of 0.1 s runs four of them.
  SubsteppedSpring spring = {0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 10.0f, 1.0f, 0.0f};
  SubsteppedSpring byHand = spring;
  spring.Step(0.1f);
  const float h = 0.025f;
  // The target is swept from previousTarget to target over the frame, a quarter of the way per
  // sub-step. In the first one moving is 0.25, a is 0.25 x 100 = 25, velocity becomes 0.625 and
  // position 0.625 x 0.025 + 25 x 0.025 x 0.025 / 2 = 0.0234.
  float moving = byHand.previousTarget;
  for (int i = 0; i < 4; ++i) {
    moving += (byHand.target - byHand.previousTarget) * h / 0.1f;
    const float a = (-(2.0f * 1.0f * 10.0f * byHand.velocity) - (byHand.position - moving) * 100.0f) / 1.0f;
    byHand.velocity += a * h;
    byHand.position += byHand.velocity * h + a * h * h * 0.5f;
  }
  EXPECT_NEAR(spring.position, byHand.position, 1e-5f);
  EXPECT_NEAR(spring.velocity, byHand.velocity, 1e-5f);
  EXPECT_EQ(spring.previousTarget, 1.0f);

  // No step for dt <= 0; no motion without mass (but the target still settles).
  for (float dt : {0.0f, -0.1f}) {
    SubsteppedSpring still = {0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 10.0f, 1.0f, 0.0f};
    still.Step(dt);
    EXPECT_EQ(still.position, 0.0f);
    EXPECT_EQ(still.previousTarget, 0.0f);
  }
  SubsteppedSpring massless = {0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 10.0f, 0.0f, 0.0f};
  massless.Step(0.1f);
  EXPECT_EQ(massless.position, 0.0f);
  EXPECT_EQ(massless.previousTarget, 1.0f);
}

TEST(SubsteppedSpringTest, ASpringTooStiffForItsSubstepBoundHoldsItsMovingTarget) {
  // At 1e4 a sub-step would be 1/40000 s, about 1333 of them for this frame. The spring is put on
  // its target instead, with velocity (2 - 1) / (1/30) = 30.
  for (const float frequency : {1.0e4f, 1.0e9f}) {
    SubsteppedSpring spring = {0.0f, 2.0f, 1.0f, 0.0f, 0.9f, frequency, 1.0f, 0.0f};
    spring.Step(1.0f / 30.0f);
    EXPECT_EQ(spring.position, 2.0f) << frequency;
    EXPECT_FLOAT_EQ(spring.velocity, 30.0f) << "the target's own speed";
    EXPECT_EQ(spring.previousTarget, 2.0f);
  }
}

TEST(SubsteppedSpringTest, TheMaximumSpeedBoundsTheVelocityKeepingItsSign) {
  SubsteppedSpring spring = {0.0f, -100.0f, -100.0f, 0.0f, 0.1f, 5.0f, 1.0f, 3.0f};
  // The pull is -100 x 5 x 5 = -2500, which over 1/30 s would give about -83 before the limit cuts
  // it to -3.
  spring.Step(1.0f / 30.0f);
  EXPECT_FLOAT_EQ(spring.velocity, -3.0f);
  SubsteppedSpringVector vector = {};
  vector.Reset({0, 0, 0, 0});
  vector.target = {300, 400, 0, 0};
  vector.damping = 0.1f;
  vector.frequency = 5.0f;
  vector.mass = 1.0f;
  vector.maxSpeed = 5.0f;
  vector.Step(1.0f / 30.0f);
  // The limit applies to the length of the velocity, so (300, 400) ends as (3, 4). Cutting each
  // component to 5 would turn the direction and give a ratio of 1.
  EXPECT_NEAR(std::sqrt(vector.velocity.x * vector.velocity.x + vector.velocity.y * vector.velocity.y), 5.0f, 1e-4f);
  EXPECT_NEAR(vector.velocity.x / vector.velocity.y, 0.75f, 1e-5f);
  vector.Reset({1, 2, 3, 4});
  EXPECT_EQ(vector.previousTarget.w, 4.0f);
  EXPECT_EQ(vector.velocity.x, 0.0f);
}

TEST(SmoothedFloatTest, SwitchingBetweenBlendingAndFollowingNeverJumps) {
  SmoothedFloat value = SmoothedFloat::At(2.0f);
  value.FollowTo(10.0f, 0.0f, 2.0f);
  EXPECT_TRUE(value.following);
  EXPECT_EQ(value.Value(), 2.0f);
  EXPECT_EQ(value.Target(), 10.0f);
  value.Step(1.0f / 30.0f);
  // A divisor of 2 covers half of the 8 still to go: 2 + 8 / 2 = 6.
  EXPECT_FLOAT_EQ(value.Value(), 6.0f);
  EXPECT_TRUE(value.IsMoving());

  // From following to a blend: it starts at the followed value.
  value.BlendTo(0.0f, 1.0f, kBlendLinear);
  EXPECT_FALSE(value.following);
  EXPECT_FLOAT_EQ(value.Value(), 6.0f);
  EXPECT_TRUE(value.IsMoving());
  value.Step(0.5f);
  EXPECT_FLOAT_EQ(value.Value(), 3.0f);
  value.Step(1.0f);
  EXPECT_FALSE(value.IsMoving());

  // From the blend to the spring: at rest where the blend is, then the target moves.
  value.spring.damping = 1.0f;
  value.spring.frequency = 2.0f;
  value.spring.mass = 1.0f;
  value.SpringTo(1.0f);
  EXPECT_EQ(value.spring.previousTarget, 0.0f);
  EXPECT_EQ(value.Value(), 0.0f);
  EXPECT_EQ(value.Target(), 1.0f);
  // IsMoving is still false here, although the value is 0 and the spring's target is 1.
  EXPECT_FALSE(value.IsMoving());
  value.Step(0.2f);
  EXPECT_GT(value.Value(), 0.0f);
  // A second spring target moves the previous target along.
  value.SpringTo(2.0f);
  EXPECT_EQ(value.spring.previousTarget, 1.0f);
}

}  // namespace camera_followers_test
}  // namespace zyn
