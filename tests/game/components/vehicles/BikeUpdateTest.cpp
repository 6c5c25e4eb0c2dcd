// The bike's step: revving and the launch (or its cancelling), steering limits (a zero lock
// gives a ratio of 0), hard landings feeding every impact band, the donut's end removing its
// anchor, and the idle variant once the bike has stood long enough.

#include <gtest/gtest.h>

#include <cstring>

#include "engine/physics/PhysicsWorld.h"
#include "game/components/vehicles/Bike.h"
#include "game/components/vehicles/BikeTuning.h"
#include "tests/engine/physics/PhysicsFixtures.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace bike_update_test {

using namespace bike_tuning;
using ::test::V;

void Set(VehicleTuning& tuning, uint32_t offset, float value) {
  std::memcpy(reinterpret_cast<uint8_t*>(&tuning) + offset, &value, sizeof value);
}

VehicleTuning Tuning() {
  VehicleTuning tuning = {};
  Set(tuning, kTopSpeed, 10.0f);
  Set(tuning, kSpeedThreshold, 1.0f);
  const int32_t allowAll = 3;
  std::memcpy(reinterpret_cast<uint8_t*>(&tuning) + kAllowedStates, &allowAll, sizeof allowAll);
  Set(tuning, kMaxSteerLow, 30.0f);
  Set(tuning, 20, 10.0f);   // lock at top speed
  Set(tuning, 24, 60.0f);   // rate at low speed, degrees a second
  Set(tuning, 28, 0.5f);    // the blend starts at half the top speed
  Set(tuning, kIdleEngine, 100.0f);
  Set(tuning, kMaxEngine, 1000.0f);
  Set(tuning, kRevStartEngine, 200.0f);
  Set(tuning, kRevTargetEngine, 800.0f);
  Set(tuning, kRevTime, 2.0f);
  Set(tuning, 452, 1.0f);   // boost time
  Set(tuning, 404, 5.0f);   // hard landing fall on two wheels
  Set(tuning, 412, 8.0f);   // on one
  Set(tuning, 336, 1.0f);   // idle wait
  Set(tuning, 340, 10.0f);  // idle cycle
  Set(tuning, kDonutSpeedLimit, 50.0f);
  return tuning;
}

class BikeUpdateTest : public testing::Test {
 protected:
  ::test::WorldFixture physics_;
  ::test::InstanceWorld instances_;
  VehicleTuning tuning_ = Tuning();
  PhysicsBody* chassis_ = ::test::MakeBox(physics_.world, 100.0f, V(2, 1, 1), V(0, 0, 10));
  Bike bike_{nullptr, &physics_.world, &tuning_, chassis_, V(0, 0, 1), V(0, -1, 0)};
};

TEST_F(BikeUpdateTest, BrakeAndThrottleRevAndLettingTheBrakeGoLaunches) {
  bike_.state = GameVehicle::kMounted;
  const BikeInputs rev = {0.0f, 1.0f, 1.0f, true, false, false};
  bike_.Drive(1.0f, rev);
  EXPECT_NE(bike_.flags & Bike::kRevving, 0u);
  EXPECT_EQ(bike_.revStartEngine, 200.0f);
  for (int frame = 0; frame < 15; ++frame) bike_.Drive(1.0f, rev);
  EXPECT_NEAR(bike_.revTimer, 16.0f / 30.0f, 1e-4f);  // the first step revs too
  const BikeInputs go = {0.0f, 1.0f, 1.0f, false, false, false};
  bike_.Drive(1.0f, go);
  EXPECT_EQ(bike_.flags & Bike::kRevving, 0u);
  EXPECT_NE(bike_.flags & Bike::kLaunchBoost, 0u);
  EXPECT_EQ(bike_.state, 6);
  for (int frame = 0; frame < 40; ++frame) bike_.Drive(1.0f, go);
  EXPECT_EQ(bike_.flags & Bike::kLaunchBoost, 0u);  // the boost ends after its time

  Bike other(nullptr, &physics_.world, &tuning_, chassis_, V(0, 0, 1), V(0, -1, 0));
  other.state = GameVehicle::kMounted;
  other.Drive(1.0f, rev);
  other.Drive(1.0f, {0.0f, 1.0f, 0.0f, true, false, false});  // throttle let go first
  EXPECT_EQ(other.flags & (Bike::kRevving | Bike::kLaunchBoost), 0u);
  EXPECT_EQ(other.revTimer, 0.0f);
}

TEST_F(BikeUpdateTest, SteeringTurnsAtItsRateUpToItsLock) {
  bike_.state = GameVehicle::kMounted;
  const BikeInputs left = {1.0f, 0.0f, 0.0f, false, false, false};
  bike_.Drive(1.0f, left);  // 60 degrees a second for a 30th of a second
  EXPECT_NEAR(bike_.steeringAngle, 2.0f * 0.017453292f, 1e-5f);
  for (int frame = 0; frame < 30; ++frame) bike_.Drive(1.0f, left);
  EXPECT_NEAR(bike_.steeringAngle, 30.0f * 0.017453292f, 1e-5f);
  EXPECT_NEAR(bike_.SteerRatio(), 1.0f, 1e-5f);
  Set(tuning_, kMaxSteerLow, 0.0f);
  bike_.Drive(1.0f, left);
  EXPECT_EQ(bike_.steeringAngle, 0.0f);
  EXPECT_EQ(bike_.SteerRatio(), 0.0f);  // no lock: no ratio, not a division by 0
}

TEST_F(BikeUpdateTest, AHardLandingFeedsAllFourImpactBands) {
  Bike bike(&instances_.Add(4), &physics_.world, &tuning_, chassis_, V(0, 0, 1), V(0, -1, 0));
  bike.state = GameVehicle::kMounted;
  bike.Drive(1.0f, {});  // no wheel has touched: it takes off from here
  EXPECT_NE(bike.flags & Bike::kAirborne, 0u);
  EXPECT_EQ(bike.jumpStartHeight, 10.0f);
  chassis_->position = V(0, 0, 6);  // a fall of 4 on two wheels: soft
  bike.previousContacts = 2;
  bike.Drive(1.0f, {});
  EXPECT_EQ(bike.hardLandings, 0u);
  EXPECT_EQ(bike.impactFront, 0.0f);
  bike.flags |= Bike::kAirborne;
  bike.jumpStartHeight = 10.0f;
  chassis_->position = V(0, 0, 4);
  bike.previousContacts = 2;
  bike.Drive(1.0f, {});
  EXPECT_EQ(bike.hardLandings, 1u);
  EXPECT_EQ(bike.flags & Bike::kAirborne, 0u);
  EXPECT_EQ(bike.impactFront, 1.0f);
  EXPECT_EQ(bike.impactRight, 1.0f);
  EXPECT_EQ(bike.impactBack, 1.0f);
  EXPECT_EQ(bike.impactLeft, 1.0f);
}

TEST_F(BikeUpdateTest, LettingTheSteeringGoEndsTheDonutAndRemovesItsAnchor) {
  bike_.state = Bike::kDonut;
  bike_.donutMass = 20.0f;
  bike_.Drive(1.0f, {1.0f, 0.0f, 1.0f, false, true, false});
  ASSERT_NE(bike_.flags & Bike::kDonutAnchored, 0u);
  ASSERT_NE(bike_.donutBody, nullptr);
  EXPECT_EQ(bike_.manoeuvreSide, 1);
  const uint32_t bodies = physics_.world.BodyCount();
  bike_.Drive(1.0f, {0.2f, 0.0f, 1.0f, false, true, false});
  EXPECT_EQ(bike_.donutBody, nullptr);
  EXPECT_EQ(bike_.flags & (Bike::kDonutAnchored | Bike::kDonutFlag), 0u);
  EXPECT_EQ(bike_.state, GameVehicle::kMounted);
  EXPECT_EQ(bike_.manoeuvreSide, 0);
  EXPECT_EQ(physics_.world.BodyCount(), bodies - 1);
}

TEST_F(BikeUpdateTest, AStandingBikeTakesItsFirstIdleVariantAfterTheWait) {
  bike_.state = GameVehicle::kMounted;
  for (int frame = 0; frame < 29; ++frame) bike_.Drive(1.0f, {});
  EXPECT_FALSE(bike_.IsIdleVariant(0));
  bike_.Drive(1.0f, {});
  bike_.Drive(1.0f, {});
  EXPECT_TRUE(bike_.IsIdleVariant(0));
  bike_.state = 4;
  chassis_->linearVelocity = V(0, -10, 0);  // rolling on: it stays in state 4
  bike_.Drive(1.0f, {});
  EXPECT_EQ(bike_.state, 4);
  EXPECT_EQ(bike_.idleVariant, -1);
}

}  // namespace bike_update_test
}  // namespace zyn
