// The turn driver: its speed curves, time limits and acceleration limits, the turn that never
// overshoots, the completion callback, the upright snap, and its target frames.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Matrix.h"
#include "game/player/motion/FacingSteer.h"
#include "game/player/motion/PlayerFacing.h"
#include "game/player/motion/TurnDriver.h"
#include "tests/game/player/motion/MotionFixtures.h"

namespace test_player {
namespace turn_driver_test {

using zyn::Matrix;
using zyn::TurnDriver;
using zyn::Vector3;

// Tests the turn driver at three levels. The first group calls its speed steps by hand
// (CurveFactor, StepSpeed, LimitSpeed) on a driver without an owner, so each rule shows by itself.
// The second runs Update on the driver of a rigged player and reads the turn from her instance's
// rotation, and the third looks at the frame ComputeTargetFrame writes. A driver carries its curve
// point, elapsed time, time left and last speed from call to call, so the order of calls inside a
// test is part of what it expects. Angles are written as degrees times this factor, since the
// driver works in radians.
constexpr float kDegree = 0.017453292f;

// A driver whose angle left is set through a yaw target against an owner facing heading 0.
class TurnDriverTest : public testing::Test {
 protected:
  // Walks the path from target to remaining angle by hand: the yaw goes into the driver, comes
  // back as a target frame, and is measured against an identity frame, which stands for heading 0.
  // The angle left is therefore the angle passed in.
  void SetAngleLeft(TurnDriver& driver, float radians) {
    driver.SetTargetYaw(radians);
    Matrix current;
    current.SetIdentity();
    Matrix target;
    driver.ComputeTargetFrame(&target);
    driver.UpdateAngleLeft(current, target);
  }
};

TEST_F(TurnDriverTest, CurveOneRampsUpOverFourSteps) {
  TurnDriver driver;
  // By position: maximum speed, acceleration, deceleration, time limit, the exact-timing switch,
  // one more switch, the curve index, then the custom points and their count.
  driver.SetTargetUniform(1.0f, 0.0f, 0.0f, 0.0f, 0, 0, 1, nullptr, 0);
  // Each call is one step of length 1 and moves one point along: 0.2 to 0.8 in four steps, then
  // 1.0, where the sixth call shows that the curve stays.
  const float whole[] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f};
  for (const float expected : whole) EXPECT_FLOAT_EQ(driver.CurveFactor(1.0f), expected);

  // Setting the target again puts the curve back at its start; without this the factor would still
  // be 1.0.
  driver.SetTargetUniform(1.0f, 0.0f, 0.0f, 0.0f, 0, 0, 1, nullptr, 0);
  EXPECT_FLOAT_EQ(driver.CurveFactor(0.7f), 0.2f);
  // A step that spans two points averages them by time. The second 0.7 runs from 0.7 to 1.4, so
  // 0.3 of it lies in the 0.2 point and 0.4 in the 0.4 point: (0.06 + 0.16) / 0.7 = 0.3142857.
  EXPECT_NEAR(driver.CurveFactor(0.7f), 0.3142857f, 1e-6f);
  EXPECT_FLOAT_EQ(driver.Elapsed(), 1.4f);
  // A step without length has no time to average over, and must give 0 instead of a division by
  // zero.
  EXPECT_EQ(driver.CurveFactor(0.0f), 0.0f);
}

TEST_F(TurnDriverTest, CurveTwoSlowsDownAndNeverGoesBack) {
  TurnDriver driver;
  driver.SetTargetUniform(1.0f, 0.0f, 0.0f, 0.0f, 0, 0, 2, nullptr, 0);
  // This curve is chosen by the angle left and not by elapsed time, so each check sets the angle
  // first.
  SetAngleLeft(driver, 25.0f * kDegree);
  EXPECT_FLOAT_EQ(driver.CurveFactor(1.0f), 0.6f);
  SetAngleLeft(driver, 50.0f * kDegree);
  EXPECT_FLOAT_EQ(driver.CurveFactor(1.0f), 0.6f) << "passed points are not visited again";
  // A smaller angle does move the curve on, from the 0.6 point to the 0.2 one.
  SetAngleLeft(driver, 5.0f * kDegree);
  EXPECT_FLOAT_EQ(driver.CurveFactor(1.0f), 0.2f);
}

TEST_F(TurnDriverTest, ACustomCurveStopsOnItsLastPoint) {
  // The last number of a point is its speed factor, the first how long it lasts: a step of 1 uses
  // up the first point, so the next call reads 0.75.
  const zyn::TurnCurvePoint custom[] = {{1, 0, 0.5f}, {1, 0, 0.75f}};
  TurnDriver driver;
  driver.SetTargetUniform(1.0f, 0.0f, 0.0f, 0.0f, 0, 0, 4, custom, 2);
  EXPECT_FLOAT_EQ(driver.CurveFactor(1.0f), 0.5f);
  // Five more steps run far beyond the two points' lengths; the walk has to hold the last point
  // and not read past the array.
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(driver.CurveFactor(1.0f), 0.75f);
  driver.SetTargetUniform(1.0f, 0.0f, 0.0f, 0.0f, 0, 0, 4, nullptr, 0);
  EXPECT_FLOAT_EQ(driver.CurveFactor(1.0f), 1.0f) << "no points: full speed";
}

TEST_F(TurnDriverTest, ExactTimingSplitsTheAngleOverTheTimeLeft) {
  TurnDriver driver;
  // The maximum of 0.01 is far below the 45 degrees a step (about 0.785) needed here, so the check
  // passes only if exact timing sets the maximum aside.
  driver.SetTargetUniform(0.01f, 0.0f, 0.0f, 2.0f, 1, 0, 0, nullptr, 0);
  SetAngleLeft(driver, 90.0f * kDegree);
  EXPECT_NEAR(driver.StepSpeed(1.0f).z, 45.0f * kDegree, 1e-5f);
  EXPECT_FLOAT_EQ(driver.TimeLeft(), 1.0f);
  // Called just to use up the second and last unit of time; the speed it returns is not needed.
  driver.StepSpeed(1.0f);
  EXPECT_EQ(driver.TimeLeft(), 0.0f);
  EXPECT_FLOAT_EQ(driver.StepSpeed(1.0f).z, 0.01f) << "no time left: the maximum speed";

  // Curve 1 starts at 0.2: over 10 steps it stays, over 2 (2 x 0.2 < 1) it becomes 1.
  struct Case {
    float timeLimit;
    float factor;
  };
  for (const Case c : {Case{10.0f, 0.2f}, Case{2.0f, 1.0f}}) {
    driver.SetTargetUniform(0.01f, 0.0f, 0.0f, c.timeLimit, 1, 0, 1, nullptr, 0);
    SetAngleLeft(driver, 90.0f * kDegree);
    // Worked out: 90 / 10 x 0.2 is 1.8 degrees a step, while 90 / 2 x 1 is 45. Keeping the factor
    // 0.2 on the short turn would leave it far from its target when the time is up.
    EXPECT_NEAR(driver.StepSpeed(1.0f).z, 90.0f * kDegree / c.timeLimit * c.factor, 1e-5f) << c.timeLimit;
  }
  // The same turn would need 45 degrees a step, but with the switch off the time limit does not
  // lift the maximum of 1 degree.
  driver.SetTargetUniform(1.0f * kDegree, 0.0f, 0.0f, 2.0f, 0, 0, 0, nullptr, 0);
  SetAngleLeft(driver, 90.0f * kDegree);
  EXPECT_NEAR(driver.StepSpeed(1.0f).z, 1.0f * kDegree, 1e-6f) << "without exact timing the maximum caps it";
}

TEST_F(TurnDriverTest, AccelerationAndDecelerationLimitTheSpeedChange) {
  // Acceleration 0.1, deceleration 0.3 per step.
  TurnDriver driver;
  // Zero acceleration and deceleration mean no limit, not a standstill: the 0.5 asked for is
  // reached in one step.
  driver.Init({0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0.0f, 0, 0, 0, nullptr, 0);
  EXPECT_FLOAT_EQ(driver.LimitSpeed({0, 0, 0.5f, 0}, 1.0f).z, 0.5f);
  // Init also forgets the last speed. Had the 0.5 above stayed, the next call would give 0.6 and
  // not 0.1.
  driver.Init({0, 0, 0, 0}, {0.1f, 0.1f, 0.1f, 0}, {0.3f, 0.3f, 0.3f, 0}, 0.0f, 0, 0, 0, nullptr, 0);
  EXPECT_FLOAT_EQ(driver.LimitSpeed({0, 0, 1.0f, 0}, 1.0f).z, 0.1f);
  EXPECT_FLOAT_EQ(driver.LimitSpeed({0, 0, 1.0f, 0}, 1.0f).z, 0.2f);
  EXPECT_FLOAT_EQ(driver.LimitSpeed({0, 0, 0.0f, 0}, 1.0f).z, 0.0f) << "slowing down takes up to 0.3";
  // A wanted speed nearer than the limit is met exactly. It also leaves 0.05 as the starting speed
  // for the crossing below.
  EXPECT_FLOAT_EQ(driver.LimitSpeed({0, 0, 0.05f, 0}, 1.0f).z, 0.05f);
  // Crossing zero from 0.05 toward -1: t = -0.05 / -0.3, then (1 - t) x -0.1 + t x -0.3.
  const float t = -0.05f / -0.3f;
  // In numbers t is 1/6: a sixth of the step brakes to zero at 0.3, the other five sixths speed up
  // the other way at 0.1, which gives 0.05 - 0.0833 - 0.05 = -0.0833.
  EXPECT_NEAR(driver.LimitSpeed({0, 0, -1.0f, 0}, 1.0f).z, 0.05f + (1.0f - t) * -0.1f + t * -0.3f, 1e-6f);
}

class TurningTest : public testing::Test {
 protected:
  TurningTest() {
    rig.hero->rotation = {0.0f, 0.0f, 0.0f, 0};
    player.ResetRotation(rig.hero->rotation);
  }
  // Declared before the two references because members are initialised in this order and both bind
  // to what the rig holds.
  MotionRig rig;
  zyn::Player& player = *rig.player;
  TurnDriver& driver = rig.player->turnDriver;
};

// Her facing request steers the driver: toward its target at its rate (at once without one),
// by a heading rate, by the spin while no request stands, or not at all.
TEST_F(TurningTest, TheFacingRequestTurnsHerThroughTheDriver) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, as none of the lambdas below captures anything.
    void (*ask)(zyn::PlayerFacing&);
    float afterOne, afterTwo;  // her heading after one and two frames, degrees
  };
  const Case cases[] = {
      {"a heading at 5 degrees a frame",
       [](zyn::PlayerFacing& f) {
         // 8 is no multiple of 5 on purpose: the first frame turns 5 degrees, the second just the
         // 3 that are left.
         f.FaceHeading(8.0f * kDegree);
         f.SetTurnRate(5.0f * kDegree);
       },
       5.0f, 8.0f},
      {"a heading without a rate", [](zyn::PlayerFacing& f) { f.FaceHeading(-40.0f * kDegree); }, -40.0f, -40.0f},
      {"a point along +x", [](zyn::PlayerFacing& f) { f.FacePoint({100.0f, 0.0f, 0.0f, 0.0f}); }, 90.0f, 90.0f},
      {"a direction along +y", [](zyn::PlayerFacing& f) { f.FaceDirection({0.0f, 1.0f, 0.0f, 0.0f}); }, 180.0f,
       180.0f},
      {"a heading rate", [](zyn::PlayerFacing& f) { f.RotateByHeading(3.0f * kDegree); }, 3.0f, 6.0f},
      {"the spin without a request",
       [](zyn::PlayerFacing& f) {
         // The spin counts while no request stands, so any request is dropped first; this row and
         // the next then differ only in the flag.
         f.Clear();
         f.SetSpinRecord({0.0f, 0.0f, -2.0f * kDegree, 0.0f}, true);
       },
       -2.0f, -4.0f},
      {"no request, spin flag clear",
       [](zyn::PlayerFacing& f) {
         f.Clear();
         f.SetSpinRecord({0.0f, 0.0f, -2.0f * kDegree, 0.0f}, false);
       },
       0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    // Each row gets its own rig, so no turn state passes from one row to the next.
    MotionRig fresh;
    zyn::Player& her = *fresh.player;
    fresh.hero->rotation = {0.0f, 0.0f, 0.0f, 0};
    her.ResetRotation(fresh.hero->rotation);
    c.ask(her.facing);
    for (float expected : {c.afterOne, c.afterTwo}) {
      // Steering comes before the update in each frame, because it turns the request into the
      // driver's settings that the update then carries out.
      zyn::SteerTurnDriver(her.facing, her.turnDriver, *fresh.hero);
      her.turnDriver.Update(1.0f);
      // The difference is wrapped before it is compared, so that a half turn reported as -180
      // degrees still matches the expected 180.
      EXPECT_NEAR(zyn::WrapAnglePi(fresh.hero->rotation.z - expected * kDegree), 0.0f, 1e-4f) << c.what;
    }
  }
}

// Lives outside the test because the callback is a plain function; a test that reads it has to
// zero it first.
int g_done = 0;
void CountDone(zyn::Instance*, TurnDriver*) { ++g_done; }

TEST_F(TurningTest, AYawTurnNeverOvershootsAndLatchesOnReachingTheTarget) {
  driver.SetTargetUniform(5.0f * kDegree, 0.0f, 0.0f, 0.0f, 0, 0, 0, nullptr, 0);
  driver.SetTurnMode(TurnDriver::kTurnYaw);
  driver.SetTargetYaw(3.0f * kDegree);
  driver.Update(1.0f);
  // The speed allows 5 degrees but only 3 are left, so the frame adds 3, and the same 3 are booked
  // under the driver's rotation source below.
  EXPECT_NEAR(rig.hero->rotation.z, 3.0f * kDegree, 1e-5f);
  EXPECT_EQ(driver.AxisLatch(), 1);
  EXPECT_NEAR(player.motion.rotationBySource[zyn::kSourceTurnDriver].z, 3.0f * kDegree, 1e-5f);
}

TEST_F(TurningTest, ATurnTowardANegativeHeadingTurnsThatWay) {
  driver.SetTargetUniform(5.0f * kDegree, 0.0f, 0.0f, 0.0f, 0, 0, 0, nullptr, 0);
  driver.SetTurnMode(TurnDriver::kTurnYaw);
  driver.SetTargetYaw(-20.0f * kDegree);
  driver.Update(1.0f);
  // Measuring the way as 340 degrees in the positive direction would turn her to +5 instead.
  EXPECT_NEAR(rig.hero->rotation.z, -5.0f * kDegree, 1e-5f);
}

TEST_F(TurningTest, TheCompletionCallbackRunsInTheFirstFrameThatAddsNothing) {
  g_done = 0;
  driver.SetTargetUniform(10.0f * kDegree, 0.0f, 0.0f, 0.0f, 0, 0, 0, nullptr, 0);
  driver.SetTurnMode(TurnDriver::kTurnYaw);
  driver.SetCallbacks(nullptr, &CountDone);
  driver.SetTargetYaw(15.0f * kDegree);
  // The frames add 10, 5 and 0 degrees. She is on target after the second, but that frame still
  // turned her, so the callback waits for the third.
  driver.Update(1.0f);
  EXPECT_EQ(g_done, 0);
  driver.Update(1.0f);
  EXPECT_EQ(g_done, 0);
  EXPECT_NEAR(rig.hero->rotation.z, 15.0f * kDegree, 1e-5f);
  driver.Update(1.0f);
  EXPECT_EQ(g_done, 1);
}

TEST_F(TurningTest, ATiltedPlayerSnapsUprightWithZeroSpeeds) {
  rig.hero->rotation = {0.4f, 0.0f, 0.0f, 0};
  player.ResetRotation(rig.hero->rotation);
  // With a maximum speed of 0 no ordinary turn could take the 0.4 tilt away; it has to go in one
  // frame outside the speed limits.
  driver.SetTargetUniform(0.0f, 0.0f, 0.0f, 0.0f, 0, 0, 0, nullptr, 0);
  driver.SetTurnMode(TurnDriver::kTurnAllAxes);
  driver.SetTargetYaw(0.0f);
  driver.Update(1.0f);
  EXPECT_NEAR(rig.hero->rotation.x, 0.0f, 1e-5f);
}

TEST_F(TurningTest, ALinkIsReleasedAroundTheTurnAndMadeAgain) {
  zyn::Instance& platform = rig.world.Add(50);
  // Bone 4 and the offset flag are given so that a link made again with other settings would show
  // in the checks below.
  player.LinkTo(&platform, 4, 1);
  driver.SetTargetUniform(5.0f * kDegree, 0.0f, 0.0f, 0.0f, 0, 0, 0, nullptr, 0);
  driver.SetTurnMode(TurnDriver::kTurnYaw);
  driver.SetTargetYaw(20.0f * kDegree);
  driver.Update(1.0f);
  EXPECT_EQ(player.GetLinkedInstance(), &platform);
  EXPECT_EQ(player.link.bone, 4);
  EXPECT_EQ(player.link.keepsOffset, 1);
}

TEST_F(TurningTest, TheTurnDeltaAndTheAngleLeftMeasureTheWayToTheTarget) {
  driver.SetTargetUniform(5.0f * kDegree, 0.0f, 0.0f, 0.0f, 0, 0, 0, nullptr, 0);
  driver.SetTargetYaw(-30.0f * kDegree);
  // Read without an Update before it: the getter measures the angle itself when asked.
  EXPECT_NEAR(driver.GetAngleLeft(), -30.0f * kDegree, 1e-4f);
  EXPECT_NEAR(driver.GetAngleLeft(), -30.0f * kDegree, 1e-4f) << "stored once measured";
  EXPECT_NEAR(player.GetTurnDelta(0.0f), -30.0f * kDegree, 1e-4f);
  // The sign of the argument picks the direction: -30 + 360 is 330 for a positive turn, and below
  // 30 - 360 is -330 for a negative one. Zero leaves the short way.
  EXPECT_NEAR(player.GetTurnDelta(1.0f), 330.0f * kDegree, 1e-4f) << "brought to a positive turn";
  driver.SetTargetYaw(30.0f * kDegree);
  EXPECT_NEAR(player.GetTurnDelta(-1.0f), -330.0f * kDegree, 1e-4f);
  // The target now lies at +30, yet the remembered value is still that of the earlier turn.
  EXPECT_NEAR(driver.BigTurnAngle(), -30.0f * kDegree, 1e-4f) << "a turn that grew past 15 degrees is remembered";
}

TEST(TurnTargetTest, APointStraightAboveKeepsTheFrame) {
  ::test::InstanceWorld world;
  zyn::Instance& owner = world.Add(1);
  TurnDriver driver;
  driver.SetOwner(&owner);
  // A heading other than 0 makes the kept frame different from an identity matrix, so a reset
  // would not pass for keeping it.
  driver.SetTargetYaw(1.0f);
  Matrix before;
  driver.ComputeTargetFrame(&before);
  const Vector3 above = {0.0f, 0.0f, 500.0f, 0.0f};
  driver.SetAimTarget(&above, nullptr, nullptr);
  Matrix after;
  driver.ComputeTargetFrame(&after);
  EXPECT_TRUE(after.Equals(before));
  driver.SetFixedFrame(nullptr);
  driver.ComputeTargetFrame(&after);
  EXPECT_TRUE(after.Equals(before)) << "a fixed mode without a live frame keeps the frame";
}

TEST(TurnTargetTest, AnUpwardDirectionGivesADegenerateFrameWithoutNaN) {
  TurnDriver driver;
  const Vector3 up = {0.0f, 0.0f, 1.0f, 0.0f};
  // The aim runs along the vertical, so no sideways axis can be built from the two: it comes out
  // with length zero, and normalising it by that length would give NaN.
  driver.SetAimTarget(nullptr, &up, nullptr);
  Matrix frame;
  driver.ComputeTargetFrame(&frame);
  EXPECT_TRUE(frame.IsFinite());
  EXPECT_EQ(frame.m[0][0], 0.0f);
  EXPECT_EQ(frame.m[0][1], 0.0f);
  EXPECT_EQ(frame.m[0][2], 0.0f);
}

TEST(TurnTargetTest, TheSideFollowingOffsetTakesTheTargetsSide) {
  struct Case {
    float targetX;
    float expectedYawSign;
  };
  // The owner faces -y; a target at +x lies on one side, at -x on the other.
  const Case cases[] = {{100.0f, 1.0f}, {-100.0f, -1.0f}};
  for (const Case& c : cases) {
    ::test::InstanceWorld world;
    zyn::Instance& owner = world.Add(1);
    TurnDriver driver;
    driver.SetOwner(&owner);
    const Vector3 point = {c.targetX, -1.0f, 0.0f, 0.0f};
    driver.SetAimTarget(&point, nullptr, nullptr);
    // The frame without an offset is taken first as the base that the offset is measured from.
    Matrix plain;
    driver.SetOffset({0.0f, 0.0f, 0.0f, 0}, false);
    driver.ComputeTargetFrame(&plain);
    driver.SetOffset({0.0f, 0.0f, 0.3f, 0}, true);
    Matrix turned;
    driver.ComputeTargetFrame(&turned);
    zyn::Euler a;
    a.FromMatrix(plain);
    zyn::Euler b;
    b.FromMatrix(turned);
    const float applied = zyn::WrapAnglePi(b.z - a.z);
    EXPECT_NEAR(std::fabs(applied), 0.3f, 1e-4f);
    // Equal signs are what counts. For the target at +x the plain yaw is about +89 degrees and 0.3
    // is added; at -x it is about -89 and the same offset has to become -0.3.
    EXPECT_EQ(applied * a.z > 0.0f, true) << "the offset turns further toward the target's side " << c.targetX;
  }
}

TEST_F(TurnDriverTest, SpeedSettersFillEveryAxisAndSetCurveKeepsTheStoredCustomCurve) {
  TurnDriver driver;
  driver.SetMaxSpeed(0.5f, 1);
  driver.SetAcceleration(0.25f);
  driver.SetDeceleration(0.125f);
  driver.SetTimeLimit(12.0f, 1);
  EXPECT_EQ(driver.MaximumSpeed().x, 0.5f);
  EXPECT_EQ(driver.MaximumSpeed().z, 0.5f);
  EXPECT_EQ(driver.AxisLatch(), 1);
  EXPECT_EQ(driver.Acceleration().y, 0.25f);
  EXPECT_EQ(driver.Deceleration().z, 0.125f);
  EXPECT_EQ(driver.TimeLeft(), 12.0f);
  EXPECT_EQ(driver.ExactTiming(), 1);
  driver.SetMaxSpeedVector({0.1f, 0.2f, 0.3f, 0.0f}, 0);
  EXPECT_EQ(driver.MaximumSpeed().y, 0.2f);
  EXPECT_EQ(driver.AxisLatch(), 0);

  // The first point lasts 2, so the step of 3 below passes it and ends on the second.
  const zyn::TurnCurvePoint custom[] = {{2, 0, 0.5f}, {0, 0, 0.75f}};
  driver.SetCustomCurve(custom, 2);
  EXPECT_EQ(driver.CurveIndex(), TurnDriver::kCustomCurve);
  EXPECT_EQ(driver.CurrentPoint(), &custom[0]);
  driver.CurveFactor(3.0f);
  EXPECT_EQ(driver.CurrentPoint(), &custom[1]);
  // A built-in curve restarts the elapsed time but must leave the stored custom points alone, as
  // index 6 needs them again.
  driver.SetCurve(1);
  EXPECT_EQ(driver.Elapsed(), 0.0f);
  EXPECT_FLOAT_EQ(driver.CurveFactor(1.0f), 0.2f) << "a built-in curve in between";
  driver.SetCurve(6);
  EXPECT_EQ(driver.CurveIndex(), 6u);
  EXPECT_EQ(driver.CurrentPoint(), &custom[0]) << "index 6 walks the custom curve stored before";
  EXPECT_EQ(driver.Elapsed(), 0.0f);
}

TEST_F(TurnDriverTest, TargetSettersChooseTheirModes) {
  ::test::InstanceWorld world;
  zyn::Instance& owner = world.Add(1);
  // Placed away from the origin, so the held frame's translation cannot match by being zero.
  owner.position = {3.0f, 4.0f, 5.0f, 0.0f};
  TurnDriver driver;
  driver.SetOwner(&owner);

  Matrix frame;
  frame.FromEuler({0.0f, 0.0f, 0.5f, zyn::kEulerOrderDefault});
  driver.SetTargetFrame(frame);
  frame.SetIdentity();  // a copy was taken: changing the caller's matrix changes nothing
  Matrix out;
  driver.ComputeTargetFrame(&out);
  EXPECT_EQ(driver.TargetMode(), TurnDriver::kTargetFixed);
  zyn::Euler angles;
  angles.FromMatrix(out);
  EXPECT_NEAR(angles.z, 0.5f, 1e-5f);

  driver.SetTargetPoint({3.0f, -10.0f, 5.0f, 0.0f});
  EXPECT_EQ(driver.TargetMode(), TurnDriver::kTargetAim);
  driver.ComputeTargetFrame(&out);
  angles.FromMatrix(out);
  EXPECT_NEAR(angles.z, 0.0f, 1e-5f) << "the point lies straight ahead along -y";

  // Set so that the mode has something to lose: holding the frame is expected to put it back to 0.
  driver.SetTurnMode(TurnDriver::kTurnYaw);
  driver.HoldCurrentFrame();
  EXPECT_EQ(driver.TargetMode(), TurnDriver::kTargetHold);
  EXPECT_EQ(driver.TurnMode(), 0u);
  Matrix world_;
  owner.GetWorldMatrix(world_);
  driver.ComputeTargetFrame(&out);
  EXPECT_EQ(out.GetTranslation().x, world_.GetTranslation().x);
  EXPECT_EQ(out.GetTranslation().y, world_.GetTranslation().y) << "the held frame is the owner's";

  EXPECT_TRUE(driver.SetYawOffset(0.25f, true));
  EXPECT_EQ(driver.Offset().x, 0.0f);
  EXPECT_EQ(driver.Offset().z, 0.25f);
}

}  // namespace turn_driver_test
}  // namespace test_player
