/*
 * Exercises the IK solver on a small hand-built leg and checks the maths beneath it. The leg hangs
 * straight down from the origin; a solver test moves the target, refreshes the world positions
 * with forward kinematics when it starts from a bent pose, then solves and inspects the bones. The
 * turn functions are tested apart from the solver, one of them against a second computation
 * through angles. Joint limits, blend weights, the reach limit and the speed limit are run on the
 * same kind of leg.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/ik/IKFrameSteps.h"
#include "engine/anim/ik/IKJointLimits.h"
#include "engine/anim/ik/IKMath.h"
#include "engine/anim/ik/IKRecords.h"
#include "engine/core/math/Scalar.h"
#include "tests/engine/anim/IKTestSupport.h"

namespace {

using test::Identity;
using test::Leg;

constexpr float kDegree = 0.017453292f;

zyn::Quaternion AxisAngle(zyn::Vector3 axis, float degrees) {
  zyn::Quaternion q;
  q.SetAxisAngle(axis, degrees * kDegree);
  return q;
}

// Angle of q in degrees and its axis.
float AngleOf(const zyn::Quaternion& q, zyn::Vector3* axis = nullptr) {
  zyn::Vector3 a;
  float angle;
  q.ToAxisAngle(&a, &angle);
  if (axis != nullptr) *axis = a;
  return angle / kDegree;
}

TEST(IKSolverTest, TheLegReachesATargetWithinItsLengthAndMovesNothingWhenAlreadyThere) {
  for (int32_t solver : {zyn::kIKSolverCcd, zyn::kIKSolverCcdTwoBone}) {
    Leg leg;
    leg.chains[0].solverKind = solver;
    leg.data.iterations = 20;
    // Bent a little: an exactly aimed straight chain is a fixed point of CCD (the knee sees
    // effector and target in one direction), which only rounding noise would leave.
    leg.bones[2].localRotation = AxisAngle({0, 0, 1, 0}, 10);
    leg.bones[2].localRotation.Normalize();
    // The bend was written into the local rotation only, so the world positions are brought up to
    // date before the solver starts from them.
    zyn::IKForwardKinematics(&leg.data, 1, 3);
    // The hip is at the origin and the leg is 2 long; this target is about 1.37 away, so it can be
    // reached by bending.
    leg.chains[0].targetPosition = {0.6f, -1.2f, 0.3f, 0.0f};
    zyn::SolveIK(&leg.data);
    EXPECT_LT(leg.EffectorError(), 0.05f) << "solver " << solver;
    EXPECT_NEAR(zyn::Distance(leg.bones[2].worldPosition, leg.bones[1].worldPosition), 1.0f, 1e-4f) << "bones keep length";
  }
  Leg still;
  // The ankle rests at (0, -2, 0), so the target is 0.005 away, half the tolerance of 0.01.
  still.chains[0].targetPosition = {0.0f, -2.0f, 0.005f, 0.0f};
  zyn::SolveIK(&still.data);
  EXPECT_EQ(AngleOf(still.bones[1].localRotation), 0.0f) << "within the tolerance: not stepped";
  EXPECT_EQ(AngleOf(still.bones[2].localRotation), 0.0f);
}

TEST(IKSolverTest, StiffnessZeroNeverTurnsAndNoIterationsMeansOneFullPass) {
  Leg leg;
  leg.data.iterations = 0;
  leg.chains[0].joints[0].stiffness = 0.0f;
  // The knee sits at (0, -1, 0), so the target lies along +x from it while the shin points along
  // -y: a 90-degree turn.
  leg.chains[0].targetPosition = {1.0f, -1.0f, 0.0f, 0.0f};
  zyn::SolveIK(&leg.data);
  EXPECT_EQ(AngleOf(leg.bones[1].localRotation), 0.0f);
  // The knee alone turned fully toward the target: the shin points at it.
  EXPECT_NEAR(AngleOf(leg.bones[2].localRotation), 90.0f, 0.1f);
  EXPECT_TRUE(std::isfinite(leg.bones[3].worldPosition.x));
}

TEST(IKSolverTest, TheTwoBoneStepWithoutStiffnessLeavesNoNaN) {
  Leg leg;
  leg.chains[0].solverKind = zyn::kIKSolverCcdTwoBone;
  for (auto& joint : leg.chains[0].joints) joint.twoBone = 1;
  leg.chains[0].joints[1].stiffness = 0.0f;   // the only two-bone joint counted: sum 0
  leg.chains[0].targetPosition = {0.5f, -0.5f, 0.0f, 0.0f};
  leg.data.secondPass = 0;
  zyn::SolveIK(&leg.data);
  // A zero stiffness sum used as a divisor would give NaN or infinity, and isfinite refuses both.
  for (const auto& bone : leg.bones) EXPECT_TRUE(std::isfinite(bone.worldRotation.w) && std::isfinite(bone.worldPosition.x));
}

TEST(IKSolverTest, UnderATurnedRootTheSolvedLocalsStillGiveTheWorldRotations) {
  Leg leg;
  leg.bones[0].worldRotation = AxisAngle({1, 0, 0, 0}, 30);
  leg.bones[2].localRotation = AxisAngle({0, 0, 1, 0}, 20);   // bent: no straight-leg start
  leg.bones[0].worldRotation.Normalize();                      // unit, as the solver takes them
  leg.bones[2].localRotation.Normalize();
  zyn::IKForwardKinematics(&leg.data, 1, 3);
  leg.data.iterations = 20;
  leg.chains[0].targetPosition = {0.5f, -1.0f, -0.6f, 0.0f};
  zyn::SolveIK(&leg.data);
  EXPECT_LT(leg.EffectorError(), 0.05f);
  for (int b = 1; b <= 3; ++b) {
    zyn::Quaternion world;
    // The parent's world rotation times the bone's local one must give the stored world rotation.
    // q and -q are the same rotation, so the absolute value of the dot product is compared with 1.
    zyn::QuaternionMultiply(&world, leg.bones[b - 1].worldRotation, leg.bones[b].localRotation);
    EXPECT_NEAR(std::fabs(world.x * leg.bones[b].worldRotation.x + world.y * leg.bones[b].worldRotation.y +
                          world.z * leg.bones[b].worldRotation.z + world.w * leg.bones[b].worldRotation.w),
                1.0f, 1e-5f)
        << "bone " << b;
  }
}

TEST(IKSolverTest, TheCcdTurnTakesTheFirstDirectionOntoTheSecond) {
  struct Case {
    const char* what;
    zyn::Vector3 e, t;
  };
  // The second case pairs a length of 0.001 with one of 1300, so the result must not depend on
  // length. In the opposite case the cross product is zero and gives no axis, yet a half turn is
  // still expected.
  const Case cases[] = {
      {"a right angle", {0, -1, 0, 0}, {1, 0, 0, 0}},
      {"lengths far from 1", {0.0f, -0.001f, 0.0f, 0.0f}, {300.0f, -400.0f, 1200.0f, 0.0f}},
      {"a small angle", {0.0f, -1.0f, 0.0f, 0.0f}, {0.01f, -1.0f, 0.0f, 0.0f}},
      {"opposite", {0, -1, 0, 0}, {0, 2, 0, 0}},
      {"nearly opposite", {0.0f, -1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0005f, 0.0f}},
  };
  for (const Case& c : cases) {
    const zyn::Quaternion turn = zyn::ik::TurnBetween(c.e, c.t);
    EXPECT_NEAR(turn.x * turn.x + turn.y * turn.y + turn.z * turn.z + turn.w * turn.w, 1.0f, 1e-5f) << c.what;
    EXPECT_GE(turn.w, 0.0f) << c.what << ": the shorter arc";
    const zyn::Vector3 turned = zyn::QuaternionRotate(turn, c.e);
    // Dividing by both lengths leaves the cosine of the remaining angle; a tolerance of 1e-3
    // allows about 2.6 degrees.
    EXPECT_NEAR(zyn::Dot3(turned, c.t) / (c.e.Length() * c.t.Length()), 1.0f, 1e-3f) << c.what;
  }
  const zyn::Quaternion none = zyn::ik::TurnBetween({0, 0, 0, 0}, {1, 0, 0, 0});
  EXPECT_EQ(none.w, 1.0f) << "a zero direction: no turn";
}

// The two-bone correction as angles: the bend's axis and angle (at most pi, the axis flipping
// with it), turned about that axis by the wanted angle less the current one.
bool CorrectionByAngles(const zyn::Quaternion& bend, float cosWanted, zyn::Quaternion* correction) {
  constexpr float kPi = 3.14159265f;
  zyn::Vector3 axis;
  float current;
  bend.ToAxisAngle(&axis, &current);
  // Without a bend there is no axis; the caller gets false and correction is left untouched.
  if (axis.IsNearZero()) return false;
  float sign = 1.0f;
  // An angle above pi is the same turn taken the other way about the opposite axis. The 300-degree
  // bend becomes 60 with sign -1, and as the wanted angle is acos(0.5) = 60 degrees, its
  // correction is zero.
  if (current > kPi) {
    current = 2.0f * kPi - current;
    sign = -1.0f;
  }
  correction->SetAxisAngle(axis, sign * (zyn::SafeAcos(cosWanted) - current));
  return true;
}

TEST(IKSolverTest, TheTwoBoneCorrectionTurnsTheBendToTheWantedAngleWithoutTrigonometry) {
  const zyn::Vector3 z = {0, 0, 1, 0}, tilted = {0.6f, 0.0f, 0.8f, 0.0f};
  struct Case {
    const char* what;
    zyn::Quaternion bend;
    float cosWanted;
  };
  // Each correction is the wanted angle less the bend: 120 to 150 turns by 30, 60 to straight
  // turns by 120, and 45 with its cosine clamped to 1 turns back by 45.
  const Case cases[] = {
      {"open a 120-degree knee to 150", AxisAngle(z, 120), -0.8660254f},
      {"close a 170-degree knee to 90 about a tilted axis", AxisAngle(tilted, 170), 0.0f},
      {"out of reach: straight", AxisAngle(z, 60), -1.0f},
      {"folded shut", AxisAngle(tilted, 30), 1.0f},
      {"a cosine past 1 is clamped", AxisAngle(z, 45), 1.5f},
      {"a bend past pi goes the shorter way", AxisAngle(z, 300), 0.5f},
  };
  for (const Case& c : cases) {
    zyn::Quaternion bend = c.bend;
    bend.Normalize();
    zyn::Quaternion expected, turn;
    ASSERT_TRUE(CorrectionByAngles(bend, c.cosWanted, &expected)) << c.what;
    ASSERT_TRUE(zyn::ik::TurnToAngle(bend, c.cosWanted, &turn)) << c.what;
    EXPECT_NEAR(turn.x * turn.x + turn.y * turn.y + turn.z * turn.z + turn.w * turn.w, 1.0f, 1e-5f) << c.what;
    // Rotated vectors are compared rather than quaternions, since q and -q turn a vector alike.
    // The probe lies along neither axis used, because a vector on the axis would not show a wrong
    // angle.
    const zyn::Vector3 probe = {0.3f, -0.5f, 0.8f, 0.0f};
    const zyn::Vector3 a = zyn::QuaternionRotate(turn, probe), b = zyn::QuaternionRotate(expected, probe);
    EXPECT_LT(zyn::Distance(a, b), 1e-3f) << c.what;
  }
  zyn::Quaternion unused;
  EXPECT_FALSE(zyn::ik::TurnToAngle(Identity(), 0.0f, &unused)) << "no bend: no axis to turn about";
}

TEST(IKJointLimitTest, EachKindKeepsItsAngles) {
  const zyn::Vector3 x = {1, 0, 0, 0}, y = {0, 1, 0, 0}, z = {0, 0, 1, 0};
  const zyn::Vector3 down = {0, -1, 0, 0};   // the shin's direction: the cones' reference
  struct Case {
    const char* what;
    uint32_t kind;
    zyn::Vector3 axis;
    std::initializer_list<float> angles;
    zyn::Quaternion local;
    float expectedDegrees;
    zyn::Vector3 expectedAxis;
  };
  const zyn::Quaternion bentAndTwisted = [&] {
    zyn::Quaternion q;
    // The right-hand rotation acts first: 20 degrees of twist about the bone, then 100 of bend
    // about z.
    zyn::QuaternionMultiply(&q, AxisAngle(z, 100), AxisAngle(y, 20));
    return q;
  }();
  // The three-axis case gives its angles as pairs of bounds. Only the middle pair, -20 to 20, is
  // narrow, so it is the one that stops the 50-degree turn about x.
  const Case cases[] = {
      {"hinge [0, 90]: a 100-degree knee stops at 90 and loses its twist", 1, z, {0, 90}, bentAndTwisted, 90, z},
      {"hinge within its range", 1, z, {0, 90}, AxisAngle(z, 45), 45, z},
      {"cone of 30 keeps the swing within 30", 3, down, {30}, AxisAngle(x, 60), 30, x},
      {"cone drops the twist about the bone", 3, down, {30}, AxisAngle(y, 45), 0, y},
      {"three axes with a skew D: the E axis is normalised", 5, z, {-180, 180, -20, 20, -180, 180}, AxisAngle(x, 50), 20, x},
  };
  for (const Case& c : cases) {
    Leg leg;
    // This offset leans 45 degrees from -y toward -z, so its cross product with the z axis has
    // length 0.707, not 1; an axis taken from it has to be normalised.
    if (c.kind == 5) leg.bones[2].localOffset = {0.0f, -0.70710677f, -0.70710677f, 0.0f};
    // The limit is filed under bone 2, yet the rotation it holds is that of bone 1, the chain's
    // joint 0.
    leg.AddLimit(2, c.kind, c.axis, c.angles);
    leg.bones[1].localRotation = c.local;
    zyn::ApplyIKJointLimit(&leg.data, leg.chains[0], 0);
    zyn::Vector3 axis;
    const float angle = AngleOf(leg.bones[1].localRotation, &axis);
    // Near the identity, 2 acos(w) magnifies the fast normalisation's error to about a degree.
    EXPECT_NEAR(angle, c.expectedDegrees, c.expectedDegrees == 0.0f ? 1.5f : 0.1f) << c.what;
    // At zero degrees the axis has no meaning, so it is compared only for real turns. Its sign is
    // ignored, since an axis and its opposite lie on the same line.
    if (c.expectedDegrees != 0.0f) {
      EXPECT_NEAR(std::fabs(zyn::Dot3(axis, c.expectedAxis)), 1.0f, 1e-2f) << c.what;
    }
  }
}

TEST(IKFrameStepsTest, BlendCurvesAndBlendingIn) {
  // Curve 0 is not a straight line (0.1 gives 0.05), curve 2 hands 0.3 back unchanged, and the
  // unknown kind 7 yields 0.
  EXPECT_FLOAT_EQ(zyn::IKBlendCurveValue(0, 0.5f), 0.5f);
  EXPECT_FLOAT_EQ(zyn::IKBlendCurveValue(0, 0.1f), 0.05f);
  EXPECT_FLOAT_EQ(zyn::IKBlendCurveValue(1, 1.0f), 1.0f);
  EXPECT_FLOAT_EQ(zyn::IKBlendCurveValue(2, 0.3f), 0.3f);
  EXPECT_FLOAT_EQ(zyn::IKBlendCurveValue(7, 0.3f), 0.0f);
  Leg leg;
  leg.chains[0].blendCurve = 0;
  leg.chains[0].blendWeight = 0.25f;
  // One frame at time step 1 adds the rate to the weight, 0.25 + 0.25 = 0.5. Curve 0 maps 0.5 to
  // 0.5, so the bone's result weight is the same number.
  leg.chains[0].blendRate = 0.25f;
  leg.chains[0].blendDirection = zyn::kIKBlendingIn;
  leg.chains[0].targetPosition = leg.bones[3].worldPosition;
  zyn::RunIKFrameSteps(&leg.data);
  EXPECT_FLOAT_EQ(leg.chains[0].blendWeight, 0.5f);
  EXPECT_FLOAT_EQ(leg.bones[2].resultWeight, 0.5f);
}

TEST(IKFrameStepsTest, AChainBeyondItsReachWithNoBlendTimeSwitchesOffAndItsBonesFollowTheAnimation) {
  Leg leg;
  leg.chains[0].reachLimit = 1.0f;
  // Five units from the hip against a reach of 1. blendRate is still zero from the fixture, so
  // there is no fade and the weight drops to 0 within this one solve.
  leg.chains[0].targetPosition = {5.0f, 0.0f, 0.0f, 0.0f};
  leg.bones[1].animatedRotation = AxisAngle({0, 0, 1, 0}, 10);
  zyn::SolveIK(&leg.data);
  EXPECT_EQ(leg.chains[0].state, zyn::kIKChainOff);
  EXPECT_EQ(leg.chains[0].blendWeight, 0.0f);
  EXPECT_EQ(leg.bones[1].resultWeight, 0.0f);
  // Its bones were left as the solver turned them; the component's write-back skips a chain that is off.
  leg.chains[0].state = zyn::kIKChainActive;
  // A reach limit of 0 sets no bound, as in the tests that keep the fixture's default.
  leg.chains[0].reachLimit = 0.0f;
  leg.chains[0].targetPosition = leg.bones[3].worldPosition;
  zyn::RunIKFrameSteps(&leg.data);
  EXPECT_NEAR(AngleOf(leg.bones[1].localRotation), 10.0f, 1e-3f) << "result weight 0: the animated rotation";
}

TEST(IKFrameStepsTest, TheSpeedLimitBoundsEachFramesTurn) {
  for (float dt : {1.0f, 0.5f}) {
    Leg leg;
    leg.data.maxSpeed = 3.0f;
    leg.data.timeStep = dt;
    // The saved rotation is the identity, so this counts as a 40-degree change in one frame. The
    // limit is 3 degrees times the time step, which leaves 3 or 1.5.
    leg.bones[1].localRotation = AxisAngle({0, 0, 1, 0}, 40);
    leg.chains[0].state = zyn::kIKChainOff;
    zyn::RunIKFrameSteps(&leg.data);
    zyn::Vector3 axis;
    EXPECT_NEAR(AngleOf(leg.bones[1].localRotation, &axis), 3.0f * dt, 1e-3f) << dt;
    EXPECT_NEAR(axis.z, 1.0f, 1e-4f) << dt << ": about the change's own axis";
  }
  Leg slow;
  slow.data.maxSpeed = 3.0f;
  slow.bones[1].localRotation = AxisAngle({1, 0, 0, 0}, 2);
  slow.bones[1].localRotation.Normalize();
  // Kept for an exact comparison: 2 degrees is under the limit of 3, so the rotation must come
  // through untouched.
  const zyn::Quaternion within = slow.bones[1].localRotation;
  slow.chains[0].state = zyn::kIKChainOff;
  zyn::RunIKFrameSteps(&slow.data);
  EXPECT_EQ(slow.bones[1].localRotation.x, within.x) << "a turn within the limit stays";
  EXPECT_EQ(slow.bones[1].localRotation.w, within.w);
}

}  // namespace
