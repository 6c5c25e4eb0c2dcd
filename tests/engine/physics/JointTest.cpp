/*
 * Calls joint set-ups, switches and row building directly on two boxes, without stepping the
 * world. The usual order is that a set-up gives the joint its kind and base rows, limits and
 * motors are switched on, body B is posed by hand, and PrepareRows measures the limits and settles
 * rowCount. Two tests go on to BuildRows, which writes into arrays that the test has sized for
 * that count. Limit states and cached impulses stay on the joint between calls, so the order of
 * the PrepareRows calls within a test matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/PhysicsFixtures.h"

namespace {

using test::V;

struct JointFixture : ::testing::Test, test::WorldFixture {
  zyn::PhysicsBody* a = test::MakeBox(world, 1.0f, V(1, 1, 1), V(0, 0, 0));
  zyn::PhysicsBody* b = test::MakeBox(world, 1.0f, V(1, 1, 1), V(0, 0, -2));
  zyn::PhysicsJoint* joint = world.AllocJoint();
  zyn::PhysicsStepParams params = Params();

  static zyn::PhysicsStepParams Params() {
    zyn::PhysicsStepParams p{};
    p.dt = p.timeStep = 1.0f;
    p.contactSlop = 1.0f;
    p.errorReduction = 0.1f;
    // The reciprocal of errorReduction, 1 / 0.1 = 10; the two have to change together.
    p.errorReductionInverse = 10.0f;
    p.relaxation = 1.0f;
    return p;
  }
  static int ListLength(const zyn::PhysicsBody* body) {
    int n = 0;
    for (const zyn::JointNode* node = body->jointNodes; node != nullptr; node = node->next) ++n;
    return n;
  }
};

TEST_F(JointFixture, MotorSwitchesCountRowsOnceAndIgnoreUnsupportedAxes) {
  joint->SetupHinge(a, b, V(0, 0, -1), V(1, 0, 0));
  EXPECT_EQ(joint->baseRowCount, 5);
  joint->SetMotorEnabled(0, true);
  joint->SetMotorEnabled(0, true);
  EXPECT_EQ(joint->baseRowCount, 6);
  joint->SetMotorEnabled(1, true);  // a hinge has no axis-1 motor
  joint->SetMotorEnabled(7, true);  // no such axis
  joint->SetLimitEnabled(3, true);
  EXPECT_EQ(joint->baseRowCount, 6);
  EXPECT_FALSE(joint->IsAxisFlagSet(1));
  EXPECT_FALSE(joint->IsLimitEnabled(3));
  // Switching off twice may take away one row only. A second subtraction would leave 4, fewer than
  // the five rows that hold a hinge.
  joint->SetMotorEnabled(0, false);
  joint->SetMotorEnabled(0, false);
  EXPECT_EQ(joint->baseRowCount, 5);
}

TEST_F(JointFixture, SetUpsCalledAgainDetachFirst) {
  joint->SetAnchor(a, b, V(0, 0, -1));
  // Without the detach, the second set-up would link the joint into each body's list again and
  // both lengths would be 2.
  joint->SetupHinge(a, b, V(0, 0, -1), V(1, 0, 0));
  EXPECT_EQ(ListLength(a), 1);
  EXPECT_EQ(ListLength(b), 1);
  EXPECT_EQ(joint->kind, static_cast<uint8_t>(zyn::JointKind::kHinge));
}

TEST_F(JointFixture, SetUpFloorsAndClamps) {
  joint->SetupRope(a, b, V(1, 1, 1), V(1, 1, 1), 0.0f);
  EXPECT_FLOAT_EQ(joint->jointParams[4], 0.001f);
  // An angle of 4 radians is cut to 3.0543263, which is 175 degrees, and the limit is stored as a
  // cosine rather than as an angle.
  joint->SetupConeLimit(a, b, V(0, 0, 1), V(0, 0, 1), 4.0f);
  EXPECT_FLOAT_EQ(joint->limitLow[0], std::cos(3.0543263f));
  // A pulley needs a body on both sides. The refusal comes before the joint is changed, so it is
  // still the cone limit of the set-up above.
  EXPECT_FALSE(joint->SetupPulley(nullptr, b, V(0, 0, 5), V(0, 0, 0), V(1, 0, 5), V(0, 0, -2), 1.0f));
  EXPECT_EQ(joint->kind, static_cast<uint8_t>(zyn::JointKind::kConeLimit));
}

TEST_F(JointFixture, AxisImpulseOnlyAtAnEnabledReachedLimit) {
  joint->SetupSlidingUniversal(a, b, V(0, 0, -1), V(0, 0, 1), V(1, 0, 0));
  // Slot 5 holds the impulse for axis 2 of this kind. The 7 is reported only while the limit is
  // both enabled and reached; with either missing the answer is 0, although the slot keeps its
  // value.
  joint->cachedImpulses[5] = 7.0f;
  joint->limitState[2] = 1;
  EXPECT_EQ(joint->GetAxisImpulse(2), 0.0f);
  joint->SetLimitEnabled(2, true);
  EXPECT_EQ(joint->GetAxisImpulse(2), 7.0f);
  joint->limitState[2] = 0;
  EXPECT_EQ(joint->GetAxisImpulse(2), 0.0f);
}

TEST_F(JointFixture, GearEngagesOnce) {
  zyn::PhysicsJoint* h1 = world.AllocJoint();
  zyn::PhysicsJoint* h2 = world.AllocJoint();
  h1->SetupHinge(nullptr, a, V(0, 0, 0), V(0, 0, 1));
  h2->SetupHinge(nullptr, b, V(0, 0, -2), V(0, 0, 1));
  joint->SetupGear(h1, h2, 2.0f);
  joint->DisengageGear();
  joint->SetGearReferences(1.0f, 5.0f);
  joint->EngageGear();
  // The 3 is 5 - 2 * 1, the second reference less the ratio times the first. The later pair would
  // give 9 - 2 * 2 = 5, but an engaged gear keeps its phase until it is disengaged.
  EXPECT_FLOAT_EQ(joint->jointParams[3], 3.0f);
  joint->SetGearReferences(2.0f, 9.0f);
  joint->EngageGear();
  EXPECT_FLOAT_EQ(joint->jointParams[3], 3.0f);
}

TEST(JointRowCounts, EachKindCountsItsRows) {
  struct Case {
    zyn::JointKind kind;
    uint32_t rows;
  };
  // The base rows are the freedoms a kind takes away: a hinge leaves one of six and counts 5, a
  // fixed joint leaves none and counts 6. A cone limit has no row until its limit comes into play,
  // hence 0.
  const Case cases[] = {
      {zyn::JointKind::kHinge, 5},  {zyn::JointKind::kCylinder, 4},          {zyn::JointKind::kSlider, 5},
      {zyn::JointKind::kPlanar, 3}, {zyn::JointKind::kBall, 3},              {zyn::JointKind::kRope, 1},
      {zyn::JointKind::kPulley, 1}, {zyn::JointKind::kUniversal, 4},         {zyn::JointKind::kFixed, 6},
      {zyn::JointKind::kGear, 1},   {zyn::JointKind::kPointVelocityDrive, 3}, {zyn::JointKind::kConeLimit, 0},
      {zyn::JointKind::kTargetDrive, 6}, {zyn::JointKind::kAngularMotor, 1}, {zyn::JointKind::kConeTwist, 6},
  };
  for (const Case& c : cases) EXPECT_EQ(zyn::PhysicsJoint::KindBaseRows(static_cast<uint8_t>(c.kind)), c.rows);
  EXPECT_EQ(zyn::PhysicsJoint::KindBaseRows(0), 0u);
  EXPECT_EQ(zyn::PhysicsJoint::KindBaseRows(20), 0u);
}

TEST_F(JointFixture, DrivesKeepTheirRowCountWhateverTheirMotorBits) {
  joint->SetupPointVelocityDrive(a, b, V(0, 0, 0), V(0, 0, -2));
  joint->SetMotorEnabled(1, false);
  joint->SetMotorEnabled(1, true);
  joint->SetMotorEnabled(2, false);
  joint->PrepareRows(params);
  EXPECT_EQ(joint->rowCount, 3);
  joint->SetupAngularMotor(a, b, V(0, 0, 1));
  joint->SetMotorEnabled(0, false);
  joint->PrepareRows(params);
  EXPECT_EQ(joint->rowCount, 1);
  // Kinds without rows must set rowCount to 0, not leave the 1 of the motor above, or rows would
  // be reserved that nobody fills.
  joint->kind = 0;
  joint->PrepareRows(params);
  EXPECT_EQ(joint->rowCount, 0);
  joint->kind = 25;
  joint->PrepareRows(params);
  EXPECT_EQ(joint->rowCount, 0);
}

TEST_F(JointFixture, SoftContactWithZeroParametersHasNoInfiniteSoftness) {
  joint->SetupSoftContact(a, b, V(0, 0, -1), V(1, 0, 0), V(0, 1, 0), 1.0f, 1.0f, V(0, 0, 1), -0.5f, 0.0f, 0.0f);
  joint->PrepareRows(params);
  // The last two set-up arguments are 0, and a softness made by dividing by them would be
  // infinite. The row takes 0 instead.
  EXPECT_EQ(joint->rowSoftness[2], 0.0f);
  EXPECT_EQ(joint->rowCount, 3);
}

TEST_F(JointFixture, HingeAngleIsUnwrappedNextToItsLimits) {
  joint->SetupHinge(a, b, V(0, 0, -1), V(0, 0, 1));
  joint->SetLimits(0, 0.5f, 3.5f);
  joint->SetLimitEnabled(0, true);
  // Turn body B by -3.0 about the hinge axis: measured as -3.0, taken as -3.0 + 2 pi.
  b->SetOrientation(zyn::Quaternion::FromAxisAngle(V(0, 0, 1), -3.0f));
  joint->PrepareRows(params);
  // -3.0 + 6.283 = 3.283 lies between 0.5 and 3.5, so no limit is reached and no sixth row is
  // added. The raw -3.0 would have counted as below the low limit.
  EXPECT_NEAR(joint->limitValue[0], -3.0f + 6.2831855f, 1e-3f);
  EXPECT_EQ(joint->limitState[0], 0);
  EXPECT_EQ(joint->rowCount, 5);
}

TEST_F(JointFixture, LimitArrivalIsReportedOncePerArrival) {
  // The callback captures nothing, so it reports through statics. They are reset below because
  // they keep their values if the test is repeated in one process.
  static int events = 0;
  static int lastAtHigh = -1;
  events = 0;
  world.jointEventCallback = [](zyn::JointLimitEvent* e) {
    ++events;
    lastAtHigh = e->atHigh;
  };
  joint->SetupHinge(a, b, V(0, 0, -1), V(0, 0, 1));
  joint->flags |= zyn::PhysicsJoint::kReportLimits;
  joint->SetLimits(0, -0.5f, 0.5f);
  joint->SetLimitEnabled(0, true);
  b->SetOrientation(zyn::Quaternion::FromAxisAngle(V(0, 0, 1), 0.8f));
  // An impulse left from before the arrival would warm start the new limit row with a wrong push,
  // so arriving has to clear it.
  joint->cachedImpulses[5] = 3.0f;
  joint->PrepareRows(params);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(lastAtHigh, 1);
  EXPECT_EQ(joint->cachedImpulses[5], 0.0f);
  EXPECT_EQ(joint->rowCount, 6);
  // Same pose as before: the limit is still reached, but this is no new arrival, so no second
  // event is sent.
  joint->PrepareRows(params);
  EXPECT_EQ(events, 1);
  // Going back inside the range clears the limit state. Only then does the turn to -0.8 count as
  // an arrival at the low end.
  b->SetOrientation(zyn::Quaternion{0, 0, 0, 1});
  joint->PrepareRows(params);
  EXPECT_EQ(joint->rowCount, 5);
  b->SetOrientation(zyn::Quaternion::FromAxisAngle(V(0, 0, 1), -0.8f));
  joint->PrepareRows(params);
  EXPECT_EQ(events, 2);
  EXPECT_EQ(lastAtHigh, 0);
}

TEST_F(JointFixture, CylinderSlideArrivalClearsEveryWarmStart) {
  joint->SetupCylinder(a, b, V(0, 0, -1), V(0, 0, 1));
  joint->SetLimits(0, -0.5f, 0.5f);
  joint->SetLimitEnabled(0, true);
  joint->SetLimits(1, -0.5f, 0.5f);
  joint->SetLimitEnabled(1, true);
  for (float& impulse : joint->cachedImpulses) impulse = 1.0f;
  b->SetOrientation(zyn::Quaternion::FromAxisAngle(V(0, 0, 1), 0.8f));  // the angle limit only
  joint->PrepareRows(params);
  EXPECT_EQ(joint->cachedImpulses[0], 1.0f);
  EXPECT_EQ(joint->cachedImpulses[5], 0.0f);
  // Moves B 2 units along the axis, past the slide limit of 0.5. The angle limit was already
  // reached in the call before, so the clearing of all slots comes from the slide alone. The count
  // is then 4 base rows and 2 limit rows.
  b->SetPosition(V(0, 0, 0));  // now the slide limit too
  joint->PrepareRows(params);
  for (float impulse : joint->cachedImpulses) EXPECT_EQ(impulse, 0.0f);
  EXPECT_EQ(joint->rowCount, 6);
}

TEST_F(JointFixture, PoweredHingeDrivingAwayFromItsLimitPushesAtOnce) {
  joint->SetupHinge(a, b, V(0, 0, -1), V(0, 0, 1));
  joint->SetLimits(0, -0.5f, 0.5f);
  joint->SetLimitEnabled(0, true);
  joint->SetMotorEnabled(0, true);
  joint->SetMotor(0, 1.0f, 4.0f);
  b->SetOrientation(zyn::Quaternion::FromAxisAngle(V(0, 0, 1), -0.8f));
  joint->PrepareRows(params);
  // Limit and motor share one row, so the count is 5 + 1 and not 7. ASSERT stops the test before
  // BuildRows could write past the arrays of six.
  ASSERT_EQ(joint->rowCount, 6);
  zyn::RowJacobian jac[6] = {};
  float err[6], target[6], lo[6], hi[6];
  zyn::ConstraintRows rows{jac, err, target, lo, hi};
  joint->BuildRows(rows, 0, params);
  EXPECT_EQ(lo[5], 0.0f);
  // At -0.8 the hinge is below its low limit and the motor drives it back up. Its full force of 4
  // is added to the bodies' torque sums, equal and opposite, while the row itself may only push
  // away from the limit, hence a lower bound of 0.
  EXPECT_NEAR(b->torqueSum.z, 4.0f, 1e-3f);  // the axis comes from a fast normalisation
  EXPECT_NEAR(a->torqueSum.z, -4.0f, 1e-3f);
}

TEST_F(JointFixture, RopeNeverPushesAndConeLimitNearAxisHasNoRow) {
  joint->SetupRope(a, b, V(0, 0, 0), V(0, 0, -2), 3.0f);
  joint->PrepareRows(params);
  zyn::RowJacobian jac[1] = {};
  float err[1], target[1], lo[1], hi[1];
  zyn::ConstraintRows rows{jac, err, target, lo, hi};
  joint->BuildRows(rows, 0, params);
  // The anchors are 2 apart and the rope is 3 long: 2 - 3 = -1, one unit of slack. The upper bound
  // of 0 leaves the impulse one sign only, which is the pull.
  EXPECT_NEAR(err[0], -1.0f, 1e-3f);
  EXPECT_EQ(hi[0], 0.0f);
  // The axes are about 0.1 radians apart, wider than the cone of 0.01, and still no row is made
  // this close to the axis.
  joint->SetupConeLimit(a, b, V(0, 0, 1), V(0, 0.1f, 0.99f), 0.01f);
  joint->PrepareRows(params);
  EXPECT_EQ(joint->rowCount, 0);
}

TEST_F(JointFixture, BallWithoutBodyAKeepsAWorldAnchor) {
  joint->SetAnchor(nullptr, b, V(3, 4, 5));
  EXPECT_EQ(joint->anchorA.x, 3.0f);
  // With no body A, its anchor is held in world coordinates and has to move with the origin, here
  // from z 5 to 5 + 2 = 7.
  world.ShiftOrigin(V(0, 0, 2));
  EXPECT_EQ(joint->anchorA.z, 7.0f);
}

TEST(UnwrapAngleNear, TakesTheNearestTurn) {
  // The first argument is the reference and the second the angle to shift by whole turns: 0.5 +
  // 6.283 = 6.783 is only 0.217 from 7.
  EXPECT_NEAR(zyn::UnwrapAngleNear(7.0f, 0.5f), 6.2831855f + 0.5f, 1e-4f);
  EXPECT_NEAR(zyn::UnwrapAngleNear(-3.0f, 3.0f), 3.0f - 6.2831855f, 1e-4f);
  EXPECT_NEAR(zyn::UnwrapAngleNear(0.1f, 0.2f), 0.2f, 1e-5f);
}

}  // namespace
