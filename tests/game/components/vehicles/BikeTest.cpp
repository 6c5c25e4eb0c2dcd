// The bike's drive model: state changes (refused 7 and 9, the brake hold into reverse, donut
// entry), gear shifts at and above the upshift speed and in shift mode 1, revving and launch
// engine speeds, the limiter, the gear factor without wheels, grips while sliding, the speed
// measures and the timed tuning blend.

#include "game/components/vehicles/Bike.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "game/components/vehicles/BikeTuning.h"
#include "tests/engine/physics/PhysicsFixtures.h"

namespace zyn {
namespace bike_test {

using namespace bike_tuning;
using ::test::V;

// Tuning values are addressed by byte offset, so they are written with memcpy, which needs neither
// a member nor an aligned pointer. The type is not checked: an integer field needs SetInt, since
// 3.0f stored there would read back as 1077936128.
void Set(VehicleTuning& tuning, uint32_t offset, float value) {
  std::memcpy(reinterpret_cast<uint8_t*>(&tuning) + offset, &value, sizeof value);
}
void SetInt(VehicleTuning& tuning, uint32_t offset, int32_t value) {
  std::memcpy(reinterpret_cast<uint8_t*>(&tuning) + offset, &value, sizeof value);
}

/// Top speed 10 in one gear of ratio 1: a wheel of radius 1 and drive 1 turns the engine to
/// its maximum of 1000 at a forward velocity of about 41.7.
VehicleTuning Tuning() {
  // Zeroed first, so whatever is not set below, such as the shift mode and the slide values, is 0
  // until a test writes it.
  VehicleTuning tuning = {};
  Set(tuning, kTopSpeed, 10.0f);
  Set(tuning, kSpeedThreshold, 1.0f);
  Set(tuning, kRevTorqueScale, 2.0f);
  tuning.maxTiltDegrees = 20.0f;
  // Both permission bits: value 1 admits state 7 and value 2 admits state 9.
  SetInt(tuning, kAllowedStates, 3);
  // The ratios are consecutive floats, 4 bytes apart. Three are filled although the gear count is
  // 1, so a test can raise the count to 3 without touching the table.
  Set(tuning, kGearRatios, 1.0f);
  Set(tuning, kGearRatios + 4, 0.5f);
  Set(tuning, kGearRatios + 8, 0.25f);
  SetInt(tuning, kGearCount, 1);
  Set(tuning, kIdleEngine, 100.0f);
  Set(tuning, kPeakEngine, 600.0f);
  Set(tuning, kMaxEngine, 1000.0f);
  Set(tuning, kIdleTorque, 10.0f);
  Set(tuning, kPeakTorque, 40.0f);
  Set(tuning, kMaxTorque, 20.0f);
  Set(tuning, kDownshiftEngine, 50.0f);
  Set(tuning, kUpshiftEngine, 700.0f);
  Set(tuning, kRevTime, 2.0f);
  Set(tuning, kWindowLower, 5.0f);
  Set(tuning, kWindowUpper, 30.0f);
  Set(tuning, kBrakeHoldTime, 0.5f);
  Set(tuning, kDonutMassLimit, 25.0f);
  return tuning;
}

// Static so that a tuning's 32-bit word can name it.
WheelDefinition g_grippy;

// The two grips differ on purpose in effect: a query that returned the wrong one would show 2
// instead of 1. The steered flag selects the steered pair of slide grips.
WheelDefinition DriveWheel() {
  WheelDefinition wheel = {};
  wheel.suspensionLength = 0.5f;
  wheel.longitudinalGrip = 1.0f;
  wheel.lateralGrip = 2.0f;
  wheel.driveFactor = 1.0f;
  wheel.flags = WheelDefinition::kSteered;
  return wheel;
}

// The bike is given the addresses of tuning_ and wheel_, so a test can change the tuning after
// construction and the next call sees it.
class BikeTest : public testing::Test {
 protected:
  ::test::WorldFixture physics_;
  VehicleTuning tuning_ = Tuning();
  WheelDefinition wheel_ = DriveWheel();
  PhysicsBody* chassis_ = ::test::MakeBox(physics_.world, 100.0f, V(2, 1, 1), V(0, 0, 10));
};

TEST_F(BikeTest, ConstructionStartsAtIdleEngineSpeedWithTheTuningsShiftMode) {
  // Must precede the construction, because the bike takes the shift mode over into its own field
  // there.
  SetInt(tuning_, kShiftMode, 2);
  Bike bike(nullptr, &physics_.world, &tuning_, chassis_, V(0, 0, 1), V(0, -1, 0));
  EXPECT_EQ(bike.engineSpeed, 100.0f);
  EXPECT_EQ(bike.shiftMode, 2);
  EXPECT_EQ(bike.idleVariant, -1);
  EXPECT_FALSE(bike.IsIdleVariant(0));
  // -1 means that no brake hold is being timed; a completed hold returns to the same value.
  EXPECT_EQ(bike.brakeHoldTimer, -1.0f);
}

TEST_F(BikeTest, TheLimiterCutsTheForceWhileTheEngineSpeedStaysAtItsMaximum) {
  Bike bike(nullptr, &physics_.world, &tuning_, chassis_, V(0, 0, 1), V(0, -1, 0));
  ASSERT_TRUE(bike.AddWheel(&wheel_, V(0, 0, -0.5f), 0.0f, 1.0f));
  bike.state = 4;
  // Forward is -y, so this is 20 forward. The maximum is reached at 10 * 4.1722546, about 41.7,
  // which gives an engine speed of 1000 * 20 / 41.7, about 479.
  chassis_->linearVelocity = V(0, -20, 0);
  const float pulling = bike.ComputeDriveForce(false);
  EXPECT_GT(pulling, 0.0f);
  EXPECT_NEAR(bike.engineSpeed, 1000.0f * 20.0f / (10.0f * 4.1722546f), 0.5f);
  // 50 forward would ask for about 1198, so the speed is held at 1000 and the force is cut to
  // zero.
  chassis_->linearVelocity = V(0, -50, 0);
  EXPECT_EQ(bike.ComputeDriveForce(false), 0.0f);
  EXPECT_EQ(bike.engineSpeed, 1000.0f);
  bike.state = GameVehicle::kIdle;
  EXPECT_EQ(bike.ComputeDriveForce(false), 0.0f);
}

TEST_F(BikeTest, TheGearFactorNeedsWheelsAndAGearCountInTheTable) {
  Bike bike(nullptr, &physics_.world, &tuning_, chassis_, V(0, 0, 1), V(0, -1, 0));
  EXPECT_EQ(bike.GetGearFactor(), 0.0f);  // no wheels: nothing to divide by
  bike.AddWheel(&wheel_, V(0, 0, -0.5f), 0.0f, 1.0f);
  // With the single ratio of 1 and a top speed of 10 this comes to about 0.0837. The count is read
  // from the tuning at each call, which lets the loop below change it on the same bike.
  EXPECT_NEAR(bike.GetGearFactor(), 1000.0f / (286.47888f * 10.0f * 4.1722546f), 1e-6f);
  // The table has six gears, so 7 is the first count too large; 0 and -1 lie below the range. Each
  // gives 0 instead of a read outside the table.
  for (int32_t gears : {0, 7, -1}) {
    SetInt(tuning_, kGearCount, gears);
    EXPECT_EQ(bike.GetGearFactor(), 0.0f) << gears;
  }
}

// Revving with equal start and target speeds puts the engine exactly there.
void RevAt(Bike& bike, VehicleTuning& tuning, float engine) {
  // With start and target equal, the timer's share of the rev time makes no difference to the
  // result. The revving flag stays set after the call, so further drive force calls keep the same
  // engine speed.
  Set(tuning, kRevStartEngine, engine);
  Set(tuning, kRevTargetEngine, engine);
  bike.flags |= Bike::kRevving;
  bike.revTimer = 1.0f;
}

TEST_F(BikeTest, UpshiftsOnlyAboveTheUpshiftSpeedAndInModeOneOnlyOnRequest) {
  SetInt(tuning_, kGearCount, 3);
  Bike bike(nullptr, &physics_.world, &tuning_, chassis_, V(0, 0, 1), V(0, -1, 0));
  bike.state = 6;
  // The comparison is strict: 700 keeps gear 0, and 701 below shifts.
  RevAt(bike, tuning_, 700.0f);  // exactly the upshift speed
  bike.ComputeDriveForce(false);
  EXPECT_EQ(bike.engineSpeed, 700.0f);
  EXPECT_EQ(bike.gear, 0);
  EXPECT_EQ(bike.flags & Bike::kGearChanged, 0u);
  RevAt(bike, tuning_, 701.0f);
  bike.ComputeDriveForce(false);
  EXPECT_EQ(bike.gear, 1);
  EXPECT_NE(bike.flags & Bike::kGearChanged, 0u);
  // Still revving at 701, so each call climbs one more gear, from 0 to 1 to 2. Gears count from 0,
  // so 2 is the last of three.
  bike.ComputeDriveForce(false);
  EXPECT_EQ(bike.gear, 2);
  bike.ComputeDriveForce(false);
  EXPECT_EQ(bike.gear, 2);  // the top gear of three
  // INT32_MIN is the count from which subtracting 1 would overflow. Whatever the count, the gear
  // has to stay an index from 0 to 5.
  for (int32_t count : {INT32_MIN, 0, 99}) {  // counts from broken data shift within the table
    SetInt(tuning_, kGearCount, count);
    bike.gear = 2;
    bike.ComputeDriveForce(false);
    EXPECT_GE(bike.gear, 0);
    EXPECT_LE(bike.gear, 5);
  }
  // The loop leaves a count of 99 behind; the shifts below need the three gears again.
  SetInt(tuning_, kGearCount, 3);

  bike.gear = 0;
  bike.shiftMode = 1;
  RevAt(bike, tuning_, 900.0f);
  // 900 is well above the upshift speed, yet mode 1 stays in gear until the argument asks for the
  // shift.
  bike.ComputeDriveForce(false);
  EXPECT_EQ(bike.gear, 0);
  bike.ComputeDriveForce(true);
  EXPECT_EQ(bike.gear, 1);

  // 40 is under the limit of 50, so gear 1 drops to 0. Downshifting needs no request, even in mode
  // 1. The flag is cleared first, so that the check proves this call set it.
  RevAt(bike, tuning_, 40.0f);  // below the downshift speed
  bike.flags &= ~Bike::kDownshifted;
  bike.ComputeDriveForce(false);
  EXPECT_EQ(bike.gear, 0);
  EXPECT_NE(bike.flags & Bike::kDownshifted, 0u);
}

TEST_F(BikeTest, RevvingRampsTheEngineAndTheLaunchKeepsIt) {
  Bike bike(nullptr, &physics_.world, &tuning_, chassis_, V(0, 0, 1), V(0, -1, 0));
  bike.state = 3;
  Set(tuning_, kRevStartEngine, 200.0f);
  Set(tuning_, kRevTargetEngine, 800.0f);
  bike.flags |= Bike::kRevving;
  // 0.5 of 2 seconds is a share of 0.25, so the engine turns at 200 + 0.25 * 600 = 350.
  bike.revTimer = 0.5f;  // a quarter of the rev time
  bike.ComputeDriveForce(false);
  EXPECT_FLOAT_EQ(bike.engineSpeed, 350.0f);
  // A share of 2.5 is capped at 1. Without the cap the ramp would run past the target to 1700.
  bike.revTimer = 5.0f;  // beyond: held at the target
  bike.ComputeDriveForce(false);
  EXPECT_FLOAT_EQ(bike.engineSpeed, 800.0f);
  EXPECT_FLOAT_EQ(bike.launchEngine, 800.0f);
  // Once revving ends, the launch takes its engine speed from launchEngine, which was stored while
  // revving. The chassis stands still, so the 800 cannot come from the wheels.
  bike.flags = (bike.flags & ~Bike::kRevving) | Bike::kLaunchBoost;
  bike.ComputeDriveForce(false);
  EXPECT_FLOAT_EQ(bike.engineSpeed, 800.0f);
}

TEST_F(BikeTest, StatesSevenAndNineNeedTheirTuningBits) {
  // The state machine works on the speeds and flags held in the bike, so these tests need neither
  // a world nor a chassis.
  Bike bike(nullptr, nullptr, &tuning_, nullptr, V(0, 0, 1), V(0, -1, 0));
  struct Case {
    int32_t allowed;
    bool a, b, h, s;
    int32_t expected;
  };
  // State 7 needs the bit of value 1, so an allowed value of 2 leaves the bike in 3. State 9 needs
  // the bit of value 2, so an allowed value of 1 does the same.
  const Case cases[] = {{3, true, true, false, false, 7}, {2, true, true, false, false, 3},
                        {3, false, false, false, true, 9}, {1, false, false, false, true, 3}};
  for (const Case& c : cases) {
    SetInt(tuning_, kAllowedStates, c.allowed);
    // One bike serves all the cases, so the start state is restored before each.
    bike.state = 3;
    bike.forwardSpeed = 0.0f;
    bike.RunStateMachine(c.a, c.b, c.h, c.s, 1.0f / 30.0f);
    EXPECT_EQ(bike.state, c.expected) << c.allowed << c.a << c.s;
  }
}

TEST_F(BikeTest, DrivingStatesFollowThePedalsAndSpeed) {
  Bike bike(nullptr, nullptr, &tuning_, nullptr, V(0, 0, 1), V(0, -1, 0));
  struct Case {
    int32_t from;
    float speed;
    bool a, b, h, s;
    int32_t expected;
  };
  // The four bools are passed to RunStateMachine in this order. The window's lower bound is 5, so
  // the slide row at 10 lies above it. The last row sets every input and still stays in state 0.
  const Case cases[] = {
      {3, 0.0f, true, false, false, false, 6},    // throttle from standing
      {3, 5.0f, false, false, false, false, 4},   // rolling
      {3, 0.0f, true, false, true, true, 10},     // donut
      {4, 10.0f, false, true, false, true, 11},   // slide above the window's lower bound
      {4, 0.5f, false, true, false, false, 2},    // braking slowly: reverse
      {4, 10.0f, true, false, false, false, 6},
      {6, 0.5f, false, false, false, false, 3},
      {7, 10.0f, false, false, false, false, 8},
      {8, 10.0f, true, false, false, false, 7},
      {2, -5.0f, true, false, false, false, 5},
      {0, 9.0f, true, true, true, true, 0},
  };
  for (const Case& c : cases) {
    bike.state = c.from;
    bike.forwardSpeed = c.speed;
    bike.outputSpeed = c.speed;
    // One step of 1/30 second is far below the brake hold of 0.5, so the row that ends in reverse
    // gets there by its low speed and not by holding.
    bike.RunStateMachine(c.a, c.b, c.h, c.s, 1.0f / 30.0f);
    EXPECT_EQ(bike.state, c.expected) << "from " << c.from << " at " << c.speed;
  }
  EXPECT_EQ(bike.donutMass, 25.0f);  // entering the donut resets the anchor mass
}

TEST_F(BikeTest, HoldingTheBrakeWhileStoppedTurnsIntoReverse) {
  Bike bike(nullptr, nullptr, &tuning_, nullptr, V(0, 0, 1), V(0, -1, 0));
  bike.state = 3;
  // 15 steps of 0.1 make 1.5 seconds, three times the hold time. The surplus steps also show that
  // the bike stays in reverse and that the timer is not started again.
  for (int frame = 0; frame < 15; ++frame) bike.RunStateMachine(false, true, false, false, 0.1f);
  EXPECT_EQ(bike.state, Bike::kReverse);
  EXPECT_EQ(bike.brakeHoldTimer, -1.0f);
}

TEST_F(BikeTest, SlideGripsBlendInOverTheirTime) {
  Set(tuning_, kSlideBlendTime, 1.0f);
  Set(tuning_, kSlideGrips, 5.0f);       // longitudinal, steered
  Set(tuning_, kSlideGrips + 4, 6.0f);   // lateral, steered
  Bike bike(nullptr, nullptr, &tuning_, nullptr, V(0, 0, 1), V(0, -1, 0));
  // Without the slide flag the wheel's own grip is returned and the slide values are ignored.
  EXPECT_EQ(bike.GetLongitudinalGrip(wheel_), 1.0f);
  bike.flags |= Bike::kSlideFlag;
  bike.frameTime = 0.5f;
  // A longitudinal query advances the blend by frameTime over the blend time, here 0.5, so 1
  // towards 5 gives 3. The lateral query then reads the same share, 2 towards 6 giving 4, so the
  // order of the queries matters.
  EXPECT_FLOAT_EQ(bike.GetLongitudinalGrip(wheel_), 3.0f);  // half way after one query
  EXPECT_FLOAT_EQ(bike.GetLateralGrip(wheel_), 4.0f);
  EXPECT_FLOAT_EQ(bike.GetLongitudinalGrip(wheel_), 5.0f);
  EXPECT_FLOAT_EQ(bike.GetLongitudinalGrip(wheel_), 5.0f);  // capped
}

TEST_F(BikeTest, SpeedsMeasureTheChassisAgainstTheGround) {
  Bike bike(nullptr, &physics_.world, &tuning_, chassis_, V(0, 0, 1), V(0, -1, 0));
  chassis_->linearVelocity = V(0, -10, 0);
  // The box was made at y = 0, so this is a move of 1 forward since construction.
  chassis_->position = V(0, -1, 10);
  bike.UpdateSpeeds();
  EXPECT_FLOAT_EQ(bike.forwardSpeed, 10.0f * 0.23967858f);
  // 10 * 0.23967858 is 2.3967858, rounded to three decimals.
  EXPECT_FLOAT_EQ(bike.roundedSpeed, 2.397f);
  EXPECT_FLOAT_EQ(bike.outputSpeed, 2.397f);
  // The velocity is still 10, but the position has not changed since the last update, so the
  // output speed drops to 0: it depends on real movement.
  bike.UpdateSpeeds();  // no move since
  EXPECT_EQ(bike.outputSpeed, 0.0f);
}

TEST_F(BikeTest, ATwoSecondBlendIsHalfWayAfterOneSecondAndEndsOnTheTarget) {
  WheelDefinition grippy = wheel_;
  grippy.lateralGrip = 4.0f;
  VehicleTuning mud = tuning_;
  Set(mud, kTopSpeed, 20.0f);
  SetInt(mud, kGearCount, 5);
  // The word carries the address alone, so it can be taken before g_grippy is filled, as long as
  // the contents are there when the blend starts.
  const uint32_t word = Ptr32<const WheelDefinition>(&g_grippy).Word();
  std::memcpy(reinterpret_cast<uint8_t*>(&mud) + kWheelReplacements, &word, sizeof word);
  g_grippy = grippy;
  Bike bike(nullptr, nullptr, &tuning_, nullptr, V(0, 0, 1), V(0, -1, 0));
  bike.AddWheel(&wheel_, V(0, 0, 0), 0.0f, 1.0f);
  bike.BlendToTuning(&mud, 2.0f);
  // Each update applies the share reached so far and then adds its time. This one applies 0, the
  // second applies 1/2, and the third applies the whole and finishes.
  bike.UpdateTuningBlend(1.0f);
  bike.UpdateTuningBlend(1.0f);  // applies the share after one second
  // Half way between 10 and 20. The wheel's lateral grip likewise lies at 3 between 2 and 4, while
  // a blended gear count would have read 3 instead of 1.
  EXPECT_FLOAT_EQ(bike.T(kTopSpeed), 15.0f);
  EXPECT_EQ(TuningInt(*bike.activeTuning, kGearCount), 1);  // integers are not blended
  EXPECT_FLOAT_EQ(bike.wheelDefinitions[0]->lateralGrip, 3.0f);
  // The blend works on a definition of the bike's own; writing to the loaded one would change
  // every bike that uses it.
  EXPECT_EQ(wheel_.lateralGrip, 2.0f);  // the loaded definition is untouched
  bike.UpdateTuningBlend(1.0f);
  // At the end the bike points at the target tuning and its replacement wheel themselves, no
  // longer at blended copies.
  EXPECT_EQ(bike.activeTuning, &mud);
  EXPECT_EQ(bike.wheelDefinitions[0], &g_grippy);
  EXPECT_EQ(bike.flags & Bike::kBlending, 0u);
}

TEST_F(BikeTest, ABlendOfNoDurationTakesTheTargetAtOnce) {
  VehicleTuning other = tuning_;
  Bike bike(nullptr, nullptr, &tuning_, nullptr, V(0, 0, 1), V(0, -1, 0));
  // Neither duration can serve as a divisor for the elapsed share, so the first update, however
  // short, goes straight to the target.
  for (float duration : {0.0f, -1.0f}) {
    bike.BlendToTuning(&other, duration);
    bike.UpdateTuningBlend(0.1f);
    EXPECT_EQ(bike.activeTuning, &other) << duration;
  }
}

}  // namespace bike_test
}  // namespace zyn
