// The NPC's jump solver (steepness, the flight time it picks, its refusals), the jump states
// and link steepness it chooses, and the ballistic launch it ends in.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/npc/locomotion/NpcJumps.h"
#include "game/player/motion/BallisticLaunch.h"

namespace {

using zyn::Vector3;

constexpr float kGravity = -1.5f;  // per tick squared

// A jump from the origin whose least flight times are 20 ticks when steep and 5 when shallow, so
// the time a solution takes tells which kind was chosen.
NpcJumpRequest Jump(const Vector3& target, int32_t mode = NpcJumpRequest::kDecide) {
  return {{0, 0, 0, 0}, target, 600.0f, 450.0f, 20.0f, 5.0f, false, mode};
}

// Where the launch lands after `ticks` under gravity, from the origin.
Vector3 Landing(const Vector3& v, float ticks, float gravity) {
  // Closed form rather than a step per tick: 20 up under a gravity of -2 for 10 ticks gives 200 -
  // 100 = 100.
  return {v.x * ticks, v.y * ticks, v.z * ticks + 0.5f * gravity * ticks * ticks, 0};
}

TEST(NpcJumpsTest, ASolvedJumpLandsOnItsTargetAndKeepsToItsLeastTime) {
  struct Case {
    Vector3 target;
    int32_t mode;
    float leastTicks;
    const char* what;
  };
  // Rise against ground distance decides: 20 over 300 is about 0.07, while the drop of 150 over
  // about 144 is just above 1, its sign ignored.
  const Case cases[] = {
      {{0, 0, 100, 0}, NpcJumpRequest::kDecide, 20.0f, "straight up is steep: the steep least time"},
      {{300, 0, 20, 0}, NpcJumpRequest::kDecide, 5.0f, "a long low jump is shallow"},
      {{300, 0, 20, 0}, NpcJumpRequest::kSteep, 20.0f, "the mode forces steep"},
      {{120, 80, -150, 0}, NpcJumpRequest::kDecide, 20.0f, "a steep drop"},
  };
  for (const Case& c : cases) {
    Vector3 v = {};
    float ticks = 0.0f;
    ASSERT_TRUE(SolveNpcJump(Jump(c.target, c.mode), kGravity, &v, &ticks)) << c.what;
    // Only a lower bound, as the flight may need longer than the least time; the landing below
    // checks that velocity and time agree.
    EXPECT_GE(ticks, c.leastTicks) << c.what;
    const Vector3 at = Landing(v, ticks, kGravity);
    EXPECT_NEAR(at.x, c.target.x, 0.01f) << c.what;
    EXPECT_NEAR(at.y, c.target.y, 0.01f) << c.what;
    EXPECT_NEAR(at.z, c.target.z, 0.05f) << c.what;
  }
}

TEST(NpcJumpsTest, AJumpThatCannotBeSolvedIsRefusedWithNothingWritten) {
  struct Case {
    NpcJumpRequest jump;
    float gravity;
    const char* what;
  };
  NpcJumpRequest standing = Jump({200, 0, 0, 0});
  standing.forwardSpeed = 0.0f;
  // Even counted per tick, a rise of 30 under 1.5 of gravity tops out at 900 / 3 = 300, far below
  // 5000.
  NpcJumpRequest tooHigh = Jump({50, 0, 5000, 0});
  tooHigh.upSpeed = 30.0f;
  NpcJumpRequest backwards = Jump({300, 0, 0, 0}, NpcJumpRequest::kShallow);
  backwards.upSpeed = 0.0f;
  backwards.forwardSpeed = -450.0f;
  // Comparisons such as gravity >= 0 are false for NaN, so a refusal written only that way would
  // let it through.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {standing, kGravity, "no forward speed"},
      {Jump({200, 0, 50, 0}), 0.0f, "no gravity"},
      {Jump({200, 0, 50, 0}), 1.5f, "gravity pulling up"},
      {Jump({200, 0, 50, 0}), nan, "gravity not a number"},
      {tooHigh, kGravity, "a landing the launch cannot reach"},
      {backwards, kGravity, "a backward speed and no rise: no time in the air"},
  };
  for (const Case& c : cases) {
    // The sevens are markers: a refused jump must leave the caller's values as they were.
    Vector3 v = {7, 7, 7, 7};
    float ticks = 7.0f;
    EXPECT_FALSE(SolveNpcJump(c.jump, c.gravity, &v, &ticks)) << c.what;
    EXPECT_EQ(v.x, 7.0f) << c.what;
    EXPECT_EQ(ticks, 7.0f) << c.what;
  }
}

TEST(NpcJumpsTest, TheBallisticLaunchSlowsAShortFlightAndLiftsAHighJump) {
  Vector3 v = {};
  float ticks = 0.0f;
  // With no upward speed a drop of 1 under -2 takes one tick. Stretched to 12 ticks, the upward
  // speed must satisfy 12v - 144 = -1, about 11.92.
  ASSERT_TRUE(zyn::SolveBallisticLaunch(&v, &ticks, {10, 0, 0, 0}, {20, 0, -1, 0}, -2.0f, false, 12.0f));
  EXPECT_FLOAT_EQ(ticks, 12.0f) << "a one-tick drop slowed to the least time";
  EXPECT_NEAR(Landing(v, ticks, -2.0f).z, -1.0f, 1e-3f);

  // A speed of 1 tops out at 1 / 4, so a landing at 100 is refused unless the flag allows lifting.
  // The least speed is then the root of 2 * 2 * 100, which is 20, spent in 10 ticks.
  EXPECT_FALSE(zyn::SolveBallisticLaunch(&v, &ticks, {0, 0, 1, 0}, {0, 0, 100, 0}, -2.0f, false, 0.0f));
  ASSERT_TRUE(zyn::SolveBallisticLaunch(&v, &ticks, {0, 0, 1, 0}, {0, 0, 100, 0}, -2.0f, true, 0.0f));
  EXPECT_NEAR(v.z, 20.0f, 1e-4f) << "the least speed that tops out at the landing";
  EXPECT_NEAR(ticks, 10.0f, 1e-4f);
}

TEST(NpcJumpsTest, JumpStatesAndLinkSteepnessFollowTheirThresholds) {
  // The limit itself already counts as far: a height of 250 for a high jump, a distance of 175 for
  // a low one.
  EXPECT_EQ(ChooseJumpState(true, {100, 0, 249, 0}), kNpcHighJumpNear);
  EXPECT_EQ(ChooseJumpState(true, {100, 0, 250, 0}), kNpcHighJumpFar);
  EXPECT_EQ(ChooseJumpState(false, {0, 174, -10, 0}), kNpcLowJumpNear);
  EXPECT_EQ(ChooseJumpState(false, {0, 175, -10, 0}), kNpcLowJumpFar);

  const Vector3 origin = {0, 0, 0, 0};
  EXPECT_EQ(ClassifyLinkJump(origin, {10, 0, 10, 0}), NpcJumpRequest::kSteep) << "a slope of exactly 1";
  EXPECT_EQ(ClassifyLinkJump(origin, {10, 0, 9, 0}), NpcJumpRequest::kShallow);
  EXPECT_EQ(ClassifyLinkJump(origin, {10, 0, -12, 0}), NpcJumpRequest::kSteep) << "a steep drop";
  EXPECT_EQ(ClassifyLinkJump(origin, {0, 0, 50, 0}), NpcJumpRequest::kSteep) << "straight above";
  // The rise is zero, so a plain slope would say shallow; a ground distance this small is treated
  // as none.
  EXPECT_EQ(ClassifyLinkJump(origin, {0.00001f, 0, 0, 0}), NpcJumpRequest::kSteep) << "ends that coincide";
}

}  // namespace
