// The bike's step: revving and the launch (or its cancelling), steering limits (a zero lock
// gives a ratio of 0), hard landings feeding every impact band and told to the rider, the
// donut, slide and wobble manoeuvres, the idle variant once the bike has stood long enough,
// the drawn wheel spin, and the wheel pass over ground: steep ground, the contact joints
// carrying the chassis and the front lift.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <span>
#include <vector>

#include "engine/collision/CollisionWorld.h"
#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/shapes/ShapeUserRecord.h"
#include "game/components/vehicles/Bike.h"
#include "game/components/vehicles/BikeRiderNotices.h"
#include "game/components/vehicles/BikeTuning.h"
#include "game/components/vehicles/VehicleContactRules.h"
#include "game/physics/families/vehicles/VehicleParts.h"
#include "platform/processor/PortableMath.h"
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
  Set(tuning, kDonutMassLimit, 40.0f);
  return tuning;
}

/// What the bike tells its rider.
class RiderLog final : public BikeRiderNotices {
 public:
  void TookOff(Instance&, float height) override { takeOffs.push_back(height); }
  void LandedHard(Instance&) override { ++hardLandings; }
  std::vector<float> takeOffs;
  int hardLandings = 0;
};

/// The animations the bike asks its host to start.
class AnimationLog final : public VehicleHostAnswersNone {
 public:
  std::span<const std::byte> FamilyRecord(Instance&) override { return {}; }
  Vehicle* CreateVehicle(Instance&) override { return nullptr; }
  void ReleaseVehicle(Instance&, Vehicle&) override {}
  void DestroyVehicle(Vehicle*) override {}
  void StartAnimation(Instance&, uint8_t id, bool loop) override { started.push_back(loop ? -id : id); }
  std::vector<int> started;
};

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
  RiderLog rider;
  ScopedService<BikeRiderNotices> useRider{BikeRiderNoticesSlot(), rider};
  Bike bike(&instances_.Add(4), &physics_.world, &tuning_, chassis_, V(0, 0, 1), V(0, -1, 0));
  bike.state = GameVehicle::kMounted;
  bike.driver = &instances_.Add(6);
  bike.Drive(1.0f, {});  // no wheel has touched: it takes off from here
  EXPECT_NE(bike.flags & Bike::kAirborne, 0u);
  EXPECT_EQ(bike.jumpStartHeight, 10.0f);
  EXPECT_EQ(rider.takeOffs, (std::vector<float>{10.0f})) << "the rider is told the height";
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
  EXPECT_EQ(rider.hardLandings, 1) << "only the hard landing is the rider's";
  EXPECT_EQ(bike.flags & Bike::kAirborne, 0u);
  EXPECT_EQ(bike.impactFront, 1.0f);
  EXPECT_EQ(bike.impactRight, 1.0f);
  EXPECT_EQ(bike.impactBack, 1.0f);
  EXPECT_EQ(bike.impactLeft, 1.0f);
}

// The owner's animations start once each, to their end: leaving the ground, landing on both
// wheels, anchoring a donut and entering a slide; an animation of 255 is none.
TEST_F(BikeUpdateTest, TakeOffLandingDonutAndSlideEachStartTheirAnimationOnce) {
  AnimationLog host;
  ScopedService<VehicleParts> useHost{VehiclePartsSlot(), host};
  Bike bike(&instances_.Add(5), &physics_.world, &tuning_, chassis_, V(0, 0, 1), V(0, -1, 0));
  bike.animations = {4, 5, 6, 7};
  bike.state = GameVehicle::kMounted;
  bike.Drive(1.0f, {});  // nothing touched: it takes off
  EXPECT_EQ(host.started, (std::vector<int>{6}));
  bike.previousContacts = 2;
  bike.Drive(1.0f, {});  // down on both wheels
  EXPECT_EQ(host.started, (std::vector<int>{6, 4}));
  host.started.clear();
  bike.state = Bike::kDonut;
  bike.donutMass = 20.0f;
  bike.UpdateDonut(1.0f);
  bike.UpdateDonut(1.0f);
  EXPECT_EQ(host.started, (std::vector<int>{5}));
  bike.UpdateDonut(0.0f);  // let go: the donut ends
  bike.state = Bike::kSlide;
  bike.UpdateSlide(1.0f, V(0, 0, 1));
  bike.UpdateSlide(1.0f, V(0, 0, 1));
  EXPECT_EQ(host.started, (std::vector<int>{5, 7}));
  bike.animations.slide = zyn::kNoVehicleAnimation;
  bike.state = GameVehicle::kMounted;
  bike.UpdateSlide(1.0f, V(0, 0, 1));
  bike.state = Bike::kSlide;
  bike.UpdateSlide(1.0f, V(0, 0, 1));
  EXPECT_EQ(host.started, (std::vector<int>{5, 7}));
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

// The slide pushes each wheel along the ground: the rear wheel sideways (by the slide's side)
// and forward with its lift, the front wheel forward and up, each force ramped up, held and
// faded over its own times.
TEST_F(BikeUpdateTest, SlideForcesRampUpHoldAndFadeOnTheSlidesSide) {
  WheelDefinition front = {};
  front.flags = WheelDefinition::kSteered | WheelDefinition::kSteerSign;
  const WheelDefinition rear = {};
  ASSERT_TRUE(bike_.AddWheel(&front, V(0, -1, 0), 0.0f, 0.3f));
  ASSERT_TRUE(bike_.AddWheel(&rear, V(0, 1, 0), 0.0f, 0.3f));
  Set(tuning_, kSlideRearSide, 100.0f);
  Set(tuning_, kSlideRearRamp, 1.0f);
  Set(tuning_, kSlideRearHold, 1.0f);
  Set(tuning_, kSlideRearFade, 1.0f);
  Set(tuning_, kSlideRearLift, 7.0f);
  Set(tuning_, kSlideFrontForward, 10.0f);
  Set(tuning_, kSlideFrontRamp, 0.5f);
  Set(tuning_, kSlideFrontHold, 10.0f);
  bike_.state = Bike::kSlide;
  bike_.frameTime = 0.5f;
  struct Case {
    float steer;
    float rearShare;   // of the rear wheel's side force
    float frontShare;  // of the front wheel's forward force
  };
  // Entry starts the timer at 0; each step adds half a second: rising, held, fading, gone.
  const Case steps[] = {{1.0f, 0.0f, 0.0f}, {1.0f, 0.5f, 1.0f}, {0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f},
                        {1.0f, 1.0f, 1.0f}, {1.0f, 0.5f, 1.0f}, {1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 1.0f}};
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    chassis_->userForce = {};
    bike_.UpdateSlide(steps[i].steer, V(0, 0, 1));
    EXPECT_EQ(bike_.manoeuvreSide, 1) << "a steer inside 0.5 keeps the side";
    // The side axis is -x: the first side pushes along it.
    EXPECT_NEAR(chassis_->userForce.x, -100.0f * steps[i].rearShare, 1e-3f);
    EXPECT_NEAR(chassis_->userForce.y, -10.0f * steps[i].frontShare, 1e-3f);
    EXPECT_NEAR(chassis_->userForce.z, 7.0f, 1e-4f) << "the rear lift is always there";
  }
  EXPECT_NE(bike_.flags & Bike::kSlideFlag, 0u);
  chassis_->userForce = {};
  bike_.UpdateSlide(-1.0f, V(0, 0, 1));  // the other side, the timer past every fade
  EXPECT_EQ(bike_.manoeuvreSide, 2);
  bike_.state = 4;
  bike_.UpdateSlide(-1.0f, V(0, 0, 1));
  EXPECT_EQ(bike_.flags & Bike::kSlideFlag, 0u) << "out of state 11 the slide ends";
  bike_.state = Bike::kSlide;
  chassis_->userForce = {};
  bike_.UpdateSlide(-1.0f, V(0, 0, 1));
  bike_.UpdateSlide(-1.0f, V(0, 0, 1));
  EXPECT_NEAR(chassis_->userForce.x, 100.0f * 0.5f, 1e-3f) << "entered again: the ramp starts over, mirrored";
}

// A requested wobble waits for its speed, then swings the lean from side to side every half
// period until its count runs out; while it lasts a wobble value above the lock holds the
// steering straight.
TEST_F(BikeUpdateTest, AWobbleSwingsTheLeanForItsCountOnceFastEnough) {
  constexpr float kDegree = 0.017453292f;
  Set(tuning_, kWobbleSpeed, 5.0f);
  Set(tuning_, kWobbleCount, 2.0f);
  Set(tuning_, kWobbleAmplitude, 4.0f);
  Set(tuning_, kWobbleHalfPeriod, 0.25f);
  bike_.frameTime = 0.1f;
  bike_.flags |= Bike::kWobbleRequested;
  bike_.UpdateWobble(2);
  EXPECT_EQ(bike_.flags & Bike::kWobbling, 0u) << "too slow";
  EXPECT_NE(bike_.flags & Bike::kWobbleRequested, 0u);
  bike_.roundedSpeed = 10.0f;
  // Per step: the lean (in degrees) after it; the side swaps on the third and sixth steps.
  const float leans[] = {4, 4, -4, -4, -4, 4};
  for (size_t i = 0; i < std::size(leans); ++i) {
    SCOPED_TRACE(i);
    bike_.UpdateWobble(2);
    EXPECT_NE(bike_.flags & Bike::kWobbling, 0u);
    EXPECT_NEAR(bike_.leanTarget, leans[i] * kDegree, 1e-6f);
  }
  EXPECT_EQ(bike_.wobbleCount, 0.0f);
  EXPECT_EQ(bike_.flags & Bike::kWobbleRequested, 0u);
  bike_.UpdateWobble(0);
  EXPECT_EQ(bike_.flags & Bike::kWobbling, 0u) << "no count left";

  Set(tuning_, kWobbleSteerLock, 0.5f);
  bike_.wobbleValue = 1.0f;
  bike_.flags |= Bike::kWobbling;
  bike_.state = GameVehicle::kMounted;
  bike_.Drive(1.0f, {1.0f, 0.0f, 0.0f, false, false, false});
  EXPECT_EQ(bike_.steeringAngle, 0.0f);
}

// Anchored, the donut's anchor rides beside the chassis away from the turn and gains mass each
// step up to its limit, and each wheel is pushed sideways by its share of the donut time.
TEST_F(BikeUpdateTest, AnAnchoredDonutPushesEachWheelSidewaysAsItsTimeGrows) {
  WheelDefinition front = {};
  front.flags = WheelDefinition::kSteered;
  const WheelDefinition rear = {};
  ASSERT_TRUE(bike_.AddWheel(&front, V(0, -1, 0), 0.0f, 0.3f));
  ASSERT_TRUE(bike_.AddWheel(&rear, V(0, 1, 0), 0.0f, 0.3f));
  Set(tuning_, kDonutFrontTime, 1.0f);
  Set(tuning_, kDonutRearTime, 1.0f);
  Set(tuning_, kDonutFrontForce, 50.0f);
  Set(tuning_, kDonutRearForce, 80.0f);
  Set(tuning_, kDonutAnchorOffset, 3.0f);
  Set(tuning_, kDonutAnchorOffset + 4, 1.0f);
  Set(tuning_, kDonutMassGrowth, 15.0f);
  Set(tuning_, kPeakEngine, 500.0f);  // idling below it: the donut times start at 0
  struct Case {
    float steer;
    float forceX;   // the two wheels' sideways push
    float anchorX;  // the anchor's place beside the chassis at x 0
    float mass;
  };
  const Case cases[] = {{1.0f, -65.0f, -3.0f, 35.0f}, {1.0f, -130.0f, -3.0f, 40.0f}};
  const Case mirrored[] = {{-1.0f, 65.0f, 3.0f, 35.0f}, {-1.0f, 130.0f, 3.0f, 40.0f}};
  for (const auto& run : {std::span<const Case>(cases), std::span<const Case>(mirrored)}) {
    bike_.state = Bike::kDonut;
    bike_.donutMass = 20.0f;
    bike_.frameTime = 0.5f;
    for (const Case& c : run) {
      SCOPED_TRACE(testing::Message() << c.steer << " " << c.forceX);
      chassis_->userForce = {};
      bike_.UpdateDonut(c.steer);
      ASSERT_NE(bike_.donutBody, nullptr);
      EXPECT_NEAR(chassis_->userForce.x, c.forceX, 1e-3f);
      EXPECT_NEAR(bike_.donutBody->position.x, c.anchorX, 1e-4f);
      EXPECT_NEAR(bike_.donutBody->position.y, 1.0f, 1e-4f);
      EXPECT_NEAR(bike_.donutMass, c.mass, 1e-4f) << "grows to its limit";
    }
    bike_.UpdateDonut(0.0f);  // let go: the anchor goes
    EXPECT_EQ(bike_.donutBody, nullptr);
  }
}

// With a drawable on its owner the bike turns its drawn wheels by the spin speed over the
// spin time, wrapping at 1; a spin time of 0 leaves them standing.
TEST_F(BikeUpdateTest, TheDrawnWheelSpinWrapsAndStandsWithoutASpinTime) {
  DrawableTable().Construct("DrawableArray");
  Instance& owner = instances_.Add(5);
  ASSERT_NE(InstanceDrawable::Create(owner), nullptr);
  Bike bike(&owner, &physics_.world, &tuning_, chassis_, V(0, 0, 1), V(0, -1, 0));
  bike.state = GameVehicle::kMounted;
  bike.wheelSpinSpeed = 0.75f;
  Set(tuning_, 284, 2.0f);
  const float phases[] = {0.375f, 0.75f, 0.125f};
  for (const float phase : phases) {
    bike.FeedRenderParameters(1.0f);
    EXPECT_NEAR(bike.wheelSpinPhase, phase, 1e-6f);
  }
  Set(tuning_, 284, 0.0f);
  bike.FeedRenderParameters(1.0f);
  EXPECT_NEAR(bike.wheelSpinPhase, 0.125f, 1e-6f);
  bike_.wheelSpinSpeed = 0.75f;
  Set(tuning_, 284, 2.0f);
  bike_.FeedRenderParameters(1.0f);
  EXPECT_EQ(bike_.wheelSpinPhase, 0.0f) << "no owner, nothing drawn";
  DrawableTable().Construct("DrawableArray");
}

// Two wheels over flat ground a unit below their attach points, the game's casts on the test's
// world.
class BikeWheelsTest : public BikeUpdateTest {
 protected:
  BikeWheelsTest() {
    zyn::UseGameCollisionWorld(&physics_.world.Collision());
    ground_ = ::test::MakeBox(physics_.world, 1.0f, V(100, 100, 2), V(0, 0, 7));
    ground_->flags |= PhysicsBody::kFixed;
    front_.flags = WheelDefinition::kSteered;
    for (WheelDefinition* wheel : {&front_, &rear_}) {
      wheel->suspensionLength = 1.0f;
      wheel->suspensionFrequency = 1.0f;
    }
    EXPECT_TRUE(bike_.AddWheel(&front_, V(0, -1, -1), 0.0f, 0.5f));
    EXPECT_TRUE(bike_.AddWheel(&rear_, V(0, 1, -1), 0.0f, 0.5f));
    Set(tuning_, 168, 1.0f);  // suspension frequency
    Set(tuning_, 60, 60.0f);  // the steepest ground that holds a wheel, degrees
    Set(tuning_, 48, 1.0f);   // hold ramp, seconds
  }
  ~BikeWheelsTest() override { zyn::UseGameCollisionWorld(nullptr); }

  WheelDefinition front_ = {};
  WheelDefinition rear_ = {};
  PhysicsBody* ground_ = nullptr;
};

// Flat ground holds both wheels: each gets its contact joint with the ground and its hold
// timer ramps while the bike stands. With no slope allowed at all the same ground is too
// steep: both wheels touch, hold nothing (their joints go), and the bike says so.
TEST_F(BikeWheelsTest, GroundSteeperThanTheTuningAllowsHoldsNoWheel) {
  bike_.state = GameVehicle::kMounted;
  struct Case {
    float steepest;
    bool steep;
  };
  for (const Case c : {Case{60.0f, false}, Case{0.0f, true}}) {
    SCOPED_TRACE(c.steepest);
    Set(tuning_, 60, c.steepest);
    for (int frame = 1; frame <= 2; ++frame) {
      EXPECT_EQ(bike_.UpdateWheels(1.0f, V(0, 0, 1), 0.0f, 0.0f), 2u);
      EXPECT_EQ((bike_.flags & Bike::kSteepGround) != 0, c.steep);
      for (const VehicleWheel& wheel : {bike_.wheels[0], bike_.wheels[1]}) {
        EXPECT_NEAR(wheel.contactPoint.z, 8.0f, 1e-3f);
        EXPECT_NEAR(wheel.suspensionLength, 0.5f, 5e-3f) << "the swept wheel stops a hair above the ground";
        EXPECT_EQ(wheel.contactJoint != nullptr, !c.steep);
        EXPECT_EQ(wheel.holdTimer, c.steep ? 0.0f : static_cast<float>(frame));
      }
    }
    bike_.wheels[0].holdTimer = bike_.wheels[1].holdTimer = 0.0f;
  }
}

// The contact joints carry the chassis on the wheels' springs: dropped onto them it settles
// above the ground with the load on both wheels, and the world taking a joint leaves its
// wheel holding nothing.
TEST_F(BikeWheelsTest, TheContactJointsCarryTheChassisAboveTheGround) {
  Set(tuning_, 168, 5.0f);  // five swings a second, half damped
  Set(tuning_, 172, 0.5f);
  front_.suspensionLength = rear_.suspensionLength = 10.0f;
  chassis_->SetPosition(V(0, 0, 19.5f));  // the springs just reach the ground
  bike_.state = GameVehicle::kMounted;
  for (int frame = 0; frame < 90; ++frame) {
    bike_.UpdateWheels(1.0f, V(0, 0, 1), 0.0f, 0.0f);
    physics_.world.Step(1.0f, false);
  }
  EXPECT_GT(chassis_->position.z, 9.5f) << "held up by the wheels, not lying on the ground";
  EXPECT_LT(chassis_->position.z, 19.5f);
  for (const VehicleWheel& wheel : bike_.wheels) {
    if (wheel.radius == 0.0f) continue;
    EXPECT_GT(wheel.suspensionLoad, 0.0f);
    EXPECT_LT(wheel.suspensionLength, 10.0f) << "compressed under the load";
  }
  PhysicsJoint* joint = bike_.wheels[0].contactJoint;
  ASSERT_NE(joint, nullptr);
  physics_.world.FreeJoint(joint);
  EXPECT_EQ(bike_.wheels[0].contactJoint, nullptr);
  EXPECT_EQ(bike_.wheels[0].touching, 0);
}

// A parked bike whose tuning allows no tilt, tipped within the upright joint's dead band (about
// 18 degrees, where that joint has no row), is stood up again by its lean joint; without lean
// stiffness nothing holds it until that band's edge.
TEST_F(BikeWheelsTest, AParkedBikeWithNoTiltAllowedIsStoodUpByItsLeanJoint) {
  Set(tuning_, 168, 5.0f);
  Set(tuning_, 172, 0.5f);
  Set(tuning_, 64, 0.0f);  // no tilt
  for (WheelDefinition* wheel : {&front_, &rear_}) {
    wheel->suspensionLength = 10.0f;
    wheel->lateralGrip = 2.0f;  // the parked wheels hold the ground across and along
    wheel->brakeValue = 1.0f;
  }
  struct Case {
    float stiffness;
    bool upright;
  };
  // A stiffness below 0 or not a number holds no lean, as 0: never an inverted bound.
  for (const Case c : {Case{0.0f, false}, Case{1.0f, true}, Case{-1.0f, false}, Case{std::nanf(""), false}}) {
    SCOPED_TRACE(c.stiffness);
    Set(tuning_, 184, c.stiffness);
    chassis_->SetPosition(V(0, 0, 19.0f));
    chassis_->SetOrientation(Quaternion::FromAxisAngle(V(0, 1, 0), 10.0f * 0.017453292f));
    chassis_->linearVelocity = chassis_->angularVelocity = V(0, 0, 0);
    Bike bike(nullptr, &physics_.world, &tuning_, chassis_, V(0, 0, 1), V(0, -1, 0));
    ASSERT_TRUE(bike.AddWheel(&front_, V(0, -1, -1), 0.0f, 0.5f));
    ASSERT_TRUE(bike.AddWheel(&rear_, V(0, 1, -1), 0.0f, 0.5f));
    ASSERT_EQ(bike.state, GameVehicle::kIdle);
    for (int frame = 0; frame < 150; ++frame) {
      bike.Drive(1.0f, {});
      physics_.world.Step(1.0f, false);
    }
    const float lean = std::fabs(bike.CurrentLean(V(0, 0, 1))) / 0.017453292f;
    if (c.upright) {
      EXPECT_LT(lean, 0.5f);
      EXPECT_NE(bike.leanJoint, nullptr);
    } else {
      EXPECT_GT(lean, 15.0f);
    }
    if (bike.leanJoint != nullptr) {
      EXPECT_GE(bike.leanJoint->motorMaxForce[0], 0.0f);
    }
  }
}

// On ground too steep to hold the wheels the steering turns the chassis with the ground's
// factors while the speed share (its offset here) allows, and the yaw assist turns it about its
// own up while slow.
TEST_F(BikeWheelsTest, OnSteepGroundTheSteeringTurnsTheChassisWithTheGroundFactors) {
  Set(tuning_, 60, 0.0f);     // even flat ground is too steep
  Set(tuning_, 352, 2.0f);    // ground-steer torque
  Set(tuning_, 384, 1.0f);    // yaw assist
  struct Case {
    float speedOffset;
    bool torque;
    float yaw;  // radians the assist turns the chassis by in one step
  };
  for (const Case c : {Case{1.0f, true, 0.0f}, Case{0.0f, false, 0.2f}}) {
    SCOPED_TRACE(c.speedOffset);
    Set(tuning_, 388, c.speedOffset);
    chassis_->SetOrientation({0, 0, 0, 1});
    chassis_->userTorque = {};
    bike_.steeringAngle = 0.0f;
    bike_.state = GameVehicle::kMounted;
    bike_.Drive(1.0f, {1.0f, 0.0f, 0.0f, false, false, false});
    ASSERT_NE(bike_.flags & Bike::kSteepGround, 0u);
    EXPECT_EQ(chassis_->userTorque.z > 0.0f, c.torque);
    EXPECT_NEAR(chassis_->orientation.z, Sin(c.yaw / 2.0f), 1e-5f);
  }
}

// A launch boost lifts the front wheel where the tuning's allowed states ask it: the level
// rises by its rate to 1, falls by the other, and the lift ends at 0; while it runs a bike
// with no wheel on the ground still counts one.
TEST_F(BikeWheelsTest, ALaunchBoostLiftsTheFrontWheelUpAndDownAgain) {
  const int32_t liftOnBoost = 3 | 8;
  std::memcpy(reinterpret_cast<uint8_t*>(&tuning_) + kAllowedStates, &liftOnBoost, sizeof liftOnBoost);
  Set(tuning_, 416, 0.5f);    // rising rate
  Set(tuning_, 420, 0.25f);   // falling rate
  Set(tuning_, 424, 100.0f);  // force
  bike_.state = 6;
  bike_.flags |= Bike::kLaunchBoost;
  const float levels[] = {0.5f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f};
  for (size_t i = 0; i < std::size(levels); ++i) {
    SCOPED_TRACE(i);
    bike_.frameForce = {};
    bike_.UpdateWheels(1.0f, V(0, 0, 1), 0.0f, 0.0f);
    bike_.flags &= ~Bike::kLaunchBoost;  // the boost starts the lift once
    EXPECT_NEAR(bike_.liftLevel, levels[i], 1e-6f);
    EXPECT_NEAR(bike_.frameForce.z, 100.0f * levels[i], 0.01f) << "upward, towards the front wheel";
    EXPECT_LE(bike_.frameForce.y, 0.0f);
    EXPECT_EQ((bike_.flags & Bike::kFrontLift) != 0, levels[i] > 0.0f);
  }
  bike_.flags |= Bike::kLaunchBoost;
  bike_.UpdateWheels(1.0f, V(0, 0, 1), 0.0f, 0.0f);
  ASSERT_NE(bike_.flags & Bike::kFrontLift, 0u);
  chassis_->position = V(0, 0, 50);  // off the ground
  EXPECT_EQ(bike_.UpdateWheels(1.0f, V(0, 0, 1), 0.0f, 0.0f), 1u);
  bike_.state = GameVehicle::kMounted;
  bike_.flags &= ~Bike::kFrontLift;
  EXPECT_EQ(bike_.UpdateWheels(1.0f, V(0, 0, 1), 0.0f, 0.0f), 0u);
}

// The wheel's sphere, swept down its reach, stands on a kerb the wheel's ray passes beside: the
// wheel rides higher, on the kerb's body. With the vehicle's filters a fixed kerb does not stop
// the sweep, and the ray finds the ground below.
TEST_F(BikeWheelsTest, TheSweptWheelRidesOnAKerbItsRayPassesBeside) {
  PhysicsBody* kerb = ::test::MakeBox(physics_.world, 1.0f, V(1, 4, 0.5f), V(0.8f, 0, 8.05f));  // top at 8.3
  bike_.SetContactFilter(&VehicleShapeFilter, reinterpret_cast<uintptr_t>(chassis_));
  bike_.SetSecondContactFilter(&VehicleBodyFilter, 0, 255);
  bike_.state = GameVehicle::kMounted;
  // Movable, the kerb holds the wheel higher than the ground would, at its near edge.
  kerb->flags &= ~PhysicsBody::kFixed;
  EXPECT_EQ(bike_.UpdateWheels(1.0f, V(0, 0, 1), 0.0f, 0.0f), 2u);
  for (const VehicleWheel& wheel : {bike_.wheels[0], bike_.wheels[1]}) {
    EXPECT_GT(wheel.suspensionLength, 0.25f);
    EXPECT_LT(wheel.suspensionLength, 0.47f) << "on the kerb, not the ground below";
    EXPECT_GT(wheel.contactPoint.x, 0.29f);
    EXPECT_LT(wheel.contactPoint.x, 0.5f) << "at the edge the ray passes beside";
    EXPECT_GT(wheel.contactPoint.z, 8.29f);
    EXPECT_EQ(wheel.contactBody, kerb);
  }
  // Fixed, the kerb is none of the swept wheel's business: the ray's ground holds it.
  kerb->flags |= PhysicsBody::kFixed;
  EXPECT_EQ(bike_.UpdateWheels(1.0f, V(0, 0, 1), 0.0f, 0.0f), 2u);
  for (const VehicleWheel& wheel : {bike_.wheels[0], bike_.wheels[1]}) {
    EXPECT_NEAR(wheel.suspensionLength, 0.5f, 1e-3f);
    EXPECT_NEAR(wheel.contactPoint.x, 0.0f, 1e-3f);
    EXPECT_EQ(wheel.contactBody, ground_);
  }
}

// A steered wheel gives its owner the material of the ground it stands on; the owner is asked
// query 7 for each touching wheel while the bike is fast or its donut anchored.
TEST_F(BikeWheelsTest, ASteeredWheelGivesItsOwnerTheGroundsMaterialAndAFastBikeAsksQuery7) {
  static int asked = 0;
  Instance& owner = instances_.Add(9, nullptr, [](Instance*, uint32_t id) -> uintptr_t {
    if (id == 7) ++asked;
    return 0;
  });
  InitCollideComponentArray();
  CollideComponent* collide = CreateCollideComponent(owner.handle.slotIndex, owner.handle.uniqueId, nullptr);
  ASSERT_NE(collide, nullptr);
  ShapeUserObject surface;
  surface.shapeUserValue = 42;
  ShapeUserRecord record = {nullptr, nullptr, &surface, nullptr};
  ground_->shapes->SetOwner(&record);
  Bike bike(&owner, &physics_.world, &tuning_, chassis_, V(0, 0, 1), V(0, -1, 0));
  WheelDefinition plain = front_;
  plain.flags = 0;
  struct Case {
    bool steered;
    float speed;
    bool anchored;
    uint32_t material;
    int asks;
  };
  for (const Case c : {Case{true, 0.0f, false, 42, 0}, Case{true, 4.0f, false, 42, 2}, Case{true, 0.0f, true, 42, 2},
                       Case{false, 3.0f, false, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.steered << " " << c.speed << " " << c.anchored);
    bike.Reset();  // the wheels let go of their joints before they are made again
    bike.state = GameVehicle::kMounted;
    bike.wheelCount = 0;
    ASSERT_TRUE(bike.AddWheel(c.steered ? &front_ : &plain, V(0, -1, -1), 0.0f, 0.5f));
    ASSERT_TRUE(bike.AddWheel(&rear_, V(0, 1, -1), 0.0f, 0.5f));
    bike.forwardSpeed = c.speed;
    bike.flags = c.anchored ? Bike::kDonutAnchored : 0;
    collide->lastMaterial = 0;
    asked = 0;
    EXPECT_EQ(bike.UpdateWheels(1.0f, V(0, 0, 1), 0.0f, 0.0f), 2u);
    EXPECT_EQ(collide->lastMaterial, c.material);
    EXPECT_EQ(asked, c.asks);
  }
  ground_->shapes->SetOwner(nullptr);
  RemoveCollideComponent(owner.handle.slotIndex, owner.handle.uniqueId);
}

}  // namespace bike_update_test
}  // namespace zyn
