// The vehicle base: chassis measures and the upright joint from a box chassis, wheels (a
// fifth refused), the aerodynamic force's growth with speed, impact bands and the state
// changes of mounting and reset.

#include "game/components/vehicles/GameVehicle.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/PhysicsJoint.h"
#include "platform/processor/PortableMath.h"
#include "tests/engine/physics/PhysicsFixtures.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace game_vehicle_test {

using ::test::V;

// Each test builds its vehicle as a local and compares its public fields with values worked out by
// hand. All but the impact test use the fixture's 4 by 2 by 1 box chassis and its world, which
// outlive the vehicle because the fixture goes only after the test body ends. Up is (0, 0, 1) and
// forward is (0, -1, 0) throughout. Nothing steps the world, so the results come from the
// constructor and direct calls alone.
VehicleTuning Tuning() {
  VehicleTuning tuning = {};
  tuning.copiedValue = 7.0f;
  tuning.dragFactor = 0.5f;
  tuning.liftFactor = 0.25f;
  tuning.maxTiltDegrees = 30.0f;
  return tuning;
}

WheelDefinition Wheel(float suspension) {
  WheelDefinition wheel = {};
  wheel.suspensionLength = suspension;
  // Unequal grips make a getter that returns the wrong one fail.
  wheel.longitudinalGrip = 2.0f;
  wheel.lateralGrip = 3.0f;
  return wheel;
}

class GameVehicleTest : public testing::Test {
 protected:
  ::test::WorldFixture physics_;
  VehicleTuning tuning_ = Tuning();
  PhysicsBody* chassis_ = ::test::MakeBox(physics_.world, 100.0f, V(4, 2, 1), V(0, 0, 10));
};

TEST_F(GameVehicleTest, ConstructionMeasuresTheChassisAndHoldsItUpright) {
  GameVehicle car(nullptr, &physics_.world, &tuning_, chassis_, V(0, 0, 1), V(0, -1, 0));
  // A quarter of the box's whole surface: 2 * (8 + 2 + 4) = 28, so 7 is expected.
  EXPECT_FLOAT_EQ(car.frontalArea, 0.25f * 2.0f * (4 * 2 + 2 * 1 + 1 * 4));
  EXPECT_FLOAT_EQ(car.halfLength, 2.0f);
  EXPECT_FLOAT_EQ(car.halfWidth, 1.0f);
  EXPECT_FLOAT_EQ(car.halfHeight, 0.5f);
  // (0, -1, 0) x (0, 0, 1) has x = -1 * 1 - 0 * 0 = -1; the opposite order would give +1.
  EXPECT_FLOAT_EQ(car.sideAxis.x, -1.0f);  // forward x up
  EXPECT_EQ(car.copiedValue, 7.0f);
  ASSERT_NE(car.uprightJoint, nullptr);
  EXPECT_EQ(car.uprightJoint->kind, static_cast<uint8_t>(JointKind::kConeLimit));
  EXPECT_EQ(car.uprightJoint->bodyB, chassis_);
  // The joint stores the cosine of the tilt limit, not the angle: 30 degrees gives about 0.866.
  EXPECT_NEAR(car.uprightJoint->limitLow[0], Cos(30.0f * 0.017453292f), 1e-5f);
  EXPECT_EQ(car.uprightJoint->user, &car);
  EXPECT_EQ(car.state, GameVehicle::kIdle);
}

TEST_F(GameVehicleTest, WheelsRestBelowTheirMarkersAndAFifthIsRefused) {
  GameVehicle car(nullptr, &physics_.world, &tuning_, chassis_, V(0, 0, 1), V(0, -1, 0));
  const WheelDefinition wheel = Wheel(0.5f);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(car.AddWheel(&wheel, V(1, static_cast<float>(i), -0.5f), 0.1f, 0.25f));
  EXPECT_FALSE(car.AddWheel(&wheel, V(9, 9, 9), 0.1f, 0.25f));
  EXPECT_FALSE(car.AddWheel(nullptr, V(0, 0, 0), 0.1f, 0.25f));
  EXPECT_EQ(car.WheelCount(), 4u);
  // Marker at z 10 - 0.5, then radius 0.25 and suspension 0.5 further down.
  EXPECT_FLOAT_EQ(car.wheels[2].contactPoint.z, 8.75f);
  // The third wheel was added with i = 2, and the chassis stands at y 0, so its y stays 2.
  EXPECT_FLOAT_EQ(car.wheels[2].contactPoint.y, 2.0f);
  EXPECT_FLOAT_EQ(car.wheels[2].suspensionLength, 0.5f);
  EXPECT_FALSE(car.WheelEnabled(2));  // not touching yet
  EXPECT_FALSE(car.WheelEnabled(7));
  EXPECT_EQ(car.GetLongitudinalGrip(wheel), 2.0f);
  EXPECT_EQ(car.GetLateralGrip(wheel), 3.0f);
}

TEST_F(GameVehicleTest, TheAeroForceIsZeroAtRestAndQuadruplesWithTwiceTheSpeed) {
  GameVehicle car(nullptr, &physics_.world, &tuning_, chassis_, V(0, 0, 1), V(0, -1, 0));
  Vector3 force = {};
  car.GetAeroForce(&force);
  EXPECT_EQ(force.x, 0.0f);
  EXPECT_EQ(force.z, 0.0f);
  // The velocity is written straight to the body, so the next call must read it afresh instead of
  // using one kept from construction.
  chassis_->linearVelocity = V(300, 0, 0);
  Vector3 slow = {};
  car.GetAeroForce(&slow);
  chassis_->linearVelocity = V(600, 0, 0);
  Vector3 fast = {};
  car.GetAeroForce(&fast);
  EXPECT_LT(slow.x, 0.0f);  // drag against the motion
  EXPECT_GT(slow.z, 0.0f);  // lift along up
  // Dividing the two forces cancels area and tuning factors, leaving (600 / 300) squared = 4.
  EXPECT_NEAR(fast.x / slow.x, 4.0f, 1e-4f);
  EXPECT_NEAR(fast.z / slow.z, 4.0f, 1e-4f);
}

TEST_F(GameVehicleTest, ImpactsFeedTheBandsTheirAngleLiesInCappedAtOne) {
  struct Case {
    float degrees;
    float front, right, back, left;
  };
  // Every row feeds exactly two bands and leaves the others at 0; -90 degrees, for example, feeds
  // front and right. The values follow the field order front, right, back, left.
  const Case cases[] = {{0.0f, 1, 0, 1, 0},   {5.0f, 1, 0, 1, 0},     {95.0f, 0, 0, 1, 1},
                        {180.0f, 0, 1, 0, 1}, {-90.0f, 1, 1, 0, 0},  {-175.0f, 0, 1, 0, 1}};
  for (const Case& c : cases) {
    // A new car for each row keeps the sums of one angle out of the next. World and chassis are
    // null because the bands need only the amount and the angle.
    GameVehicle car(nullptr, nullptr, &tuning_, nullptr, V(0, 0, 1), V(0, -1, 0));
    car.AccumulateImpact(0.6f, c.degrees);
    // 0.6 + 0.6 would be 1.2, so an exact 1 shows the cap.
    car.AccumulateImpact(0.6f, c.degrees);  // the second reaches the cap
    EXPECT_EQ(car.impactFront, c.front) << c.degrees;
    EXPECT_EQ(car.impactRight, c.right) << c.degrees;
    EXPECT_EQ(car.impactBack, c.back) << c.degrees;
    EXPECT_EQ(car.impactLeft, c.left) << c.degrees;
  }
}

TEST_F(GameVehicleTest, MountingDismountingAndResetMoveTheState) {
  GameVehicle car(nullptr, &physics_.world, &tuning_, chassis_, V(0, 0, 1), V(0, -1, 0));
  ::test::InstanceWorld instances;
  // Set beforehand so that the zero after mounting shows the flag being cleared.
  car.flags = GameVehicle::kClearedOnMount;
  Instance* rider = &instances.Add(5);
  Vehicle& family = car;
  family.Mount(*rider);
  EXPECT_EQ(car.state, GameVehicle::kMounted);
  EXPECT_EQ(car.driver, rider);
  EXPECT_EQ(car.flags, 0u);
  // Mounting left the flags at 0, so a single toggle must switch the mode on.
  car.ToggleModeFlag();
  EXPECT_TRUE(car.GetModeFlag());
  family.Dismount();
  EXPECT_EQ(car.state, GameVehicle::kIdle);
  EXPECT_EQ(car.driver, nullptr);
  // Reset drops the upright joint but keeps the chassis, as the last two checks show.
  car.Reset();
  EXPECT_EQ(car.state, GameVehicle::kReset);
  EXPECT_EQ(car.uprightJoint, nullptr);
  EXPECT_EQ(family.Body(), chassis_);
}

}  // namespace game_vehicle_test
}  // namespace zyn
