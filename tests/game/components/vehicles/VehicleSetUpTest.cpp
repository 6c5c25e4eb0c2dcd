// The set-up of vehicles: a wheel placed by its sphere (found by its group byte) and its
// marker, a missing one refused, a refused record making no vehicle, and the family's parts
// making their vehicles through the set-up and their keyframe player once installed; a standing vehicle's navigation
// obstacle; the handlebar's steering controller.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/collision/CollisionPrimRef.h"
#include "engine/collision/CollisionSet.h"
#include "engine/collision/components/MarkerRecord.h"
#include "engine/anim/layered/LayeredInstances.h"
#include "engine/anim/layered/bones/BoneController.h"
#include "engine/core/math/Euler.h"
#include "engine/instance/componentcore/UserDataComponent.h"
#include "game/components/families/FamilyAnimCommands.h"
#include "game/components/vehicles/Bike.h"
#include "game/components/vehicles/BikeSummary.h"
#include "game/components/vehicles/VehicleObstacle.h"
#include "game/components/vehicles/VehicleSetUp.h"
#include "game/components/vehicles/VehicleSteering.h"
#include "game/physics/collision/CollisionSet.h"
#include "game/physics/families/NavResourceReferences.h"
#include "game/physics/families/vehicles/VehicleFamily.h"
#include "game/physics/families/vehicles/VehicleParts.h"
#include "tests/engine/anim/layered/LayeredTestSupport.h"
#include "tests/engine/physics/PhysicsFixtures.h"
#include "tests/game/components/families/FamilyFixtures.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace vehicle_set_up_test {

// Static, so that the references' 32-bit words can name them.
uint8_t g_spheres[2][kSphereRecordSize];

void MakeSphere(uint8_t* record, uint8_t group, int16_t x, int16_t y, int16_t z, uint16_t radius) {
  std::memset(record, 0, kSphereRecordSize);
  record[3] = group;  // the group byte
  const int16_t centre[3] = {x, y, z};
  std::memcpy(record + sphere_record::kCentre, centre, sizeof centre);
  std::memcpy(record + sphere_record::kRadius, &radius, sizeof radius);
}

TEST(VehicleSetUpTest, AWheelSitsAtItsSphereWithItsMarkersHeight) {
  MakeSphere(g_spheres[0], 4, 0, -2, 1, 1);
  MakeSphere(g_spheres[1], 7, 0, 3, 1, 2);
  CollisionPrimRef primitives[2] = {{0, 0, kPrimSphere, 0, g_spheres[0]}, {0, 0, kPrimSphere, 0, g_spheres[1]}};
  MarkerRecord markers[2] = {{0, 10, 0, {0, -2, 1.5f}, {}}, {0, 11, 0, {0, 3, 2.5f}, {}}};
  CollisionSet set = {};
  set.entries = primitives;
  set.count = 2;
  set.markers = markers;
  set.markerCount = 2;
  const Vector3 centreOfMass = {0, 0.5f, 1, 0};
  WheelPlace place = {};
  ASSERT_TRUE(FindWheelPlace(set, {7, 0, 11, nullptr}, centreOfMass, &place));
  EXPECT_FLOAT_EQ(place.position.y, 2.5f) << "relative to the body's centre of mass";
  EXPECT_FLOAT_EQ(place.position.z, 0.0f);
  EXPECT_FLOAT_EQ(place.lengthA, 1.5f) << "the marker's height above the sphere";
  EXPECT_FLOAT_EQ(place.radius, 2.0f);
  EXPECT_FALSE(FindWheelPlace(set, {5, 0, 11, nullptr}, centreOfMass, &place)) << "no sphere of group 5";
  EXPECT_FALSE(FindWheelPlace(set, {4, 0, 12, nullptr}, centreOfMass, &place)) << "no marker 12";
  EXPECT_FALSE(FindWheelPlace(CollisionSet{}, {4, 0, 10, nullptr}, centreOfMass, &place));
}

// A model's own marker primitive (kind 8: id at 4, position at 8) places the wheel as a
// marker record added at run time does.
TEST(VehicleSetUpTest, AWheelsMarkerIsTheModelsMarkerPrimitiveOfItsId) {
  static uint8_t sphere[kSphereRecordSize];
  static uint8_t marker[kMarkerRecordSize] = {};
  MakeSphere(sphere, 2, 0, 2, 1, 1);
  const uint16_t id = 11;
  const float position[3] = {0.0f, 2.0f, 1.25f};
  std::memcpy(marker + 4, &id, sizeof id);
  std::memcpy(marker + 8, position, sizeof position);
  CollisionPrimRef primitives[2] = {{0, 0, kPrimMarker, 0, marker}, {0, 0, kPrimSphere, 0, sphere}};
  CollisionSet set = {};
  set.entries = primitives;
  set.count = 2;
  WheelPlace place = {};
  ASSERT_TRUE(FindWheelPlace(set, {2, 0, 11, nullptr}, {}, &place));
  EXPECT_FLOAT_EQ(place.position.y, 2.0f);
  EXPECT_FLOAT_EQ(place.lengthA, 0.25f);
  EXPECT_FALSE(FindWheelPlace(set, {2, 0, 10, nullptr}, {}, &place)) << "no marker 10";
}

TEST(VehicleSetUpTest, ARefusedRecordMakesNoVehicleAndTheInstalledPartsUseTheSetUp) {
  ::test::InstanceWorld world;
  Instance& bike = world.Add(600);
  const std::byte shortRecord[16] = {};
  EXPECT_EQ(SetUpVehicle(bike, shortRecord), nullptr);
  const VehicleParts& least = VehiclePartsSlot().Get();
  InstallGameVehicleParts();
  VehicleParts& parts = VehiclePartsSlot().Get();
  EXPECT_NE(&parts, &least);
  EXPECT_EQ(parts.CreateVehicle(bike), nullptr) << "an instance without a vehicle record gets none";
  // Its animation: a keyframe player of one layer whose animation ends reach the family handler.
  ::test::RecordingAnimPlayer player;
  player.present = false;
  {
    ScopedService<FamilyAnimPlayer> usePlayer(FamilyAnimPlayerSlot(), player);
    parts.EnableAnimation(bike);
  }
  EXPECT_EQ(player.log, std::vector<std::string>{"create 1"});
  EXPECT_EQ(player.handler, &FamilyAnimCommandHandler);
  parts.DestroyVehicle(nullptr);
  VehiclePartsSlot().Install(const_cast<VehicleParts&>(least));
}

/// The obstacles the planner was asked for, and those given back; what it hands out holds a
/// token in place of a repulsor, never dereferenced.
class ObstacleLog final : public NavResourceReferences {
 public:
  NavResourceReference CreateBoxObstacle(const Vector3& position, const Quaternion&, const Vector3& halfExtents,
                                         uint32_t parameter) override {
    made.push_back({position, halfExtents, parameter});
    NavResourceReference held;
    held.repulsor = reinterpret_cast<bfx::RepulsorImpl*>(&resource);
    return held;
  }
  NavResourceReference CreateRepulsor(const Vector3&, const NavRepulsorParams&, uint32_t) override { return {}; }
  void Release(NavResourceReference& reference) override {
    ++released;
    reference.repulsor = nullptr;
  }
  struct Made {
    Vector3 position;
    Vector3 halfExtents;
    uint32_t parameter;
  };
  std::vector<Made> made;
  int released = 0;
  int resource = 0;
};

// A vehicle standing still gets one obstacle of its chassis's half extents, none more while it
// stands or once it moves; told to offer none it gives the obstacle back, and moving it makes
// none again until it stands.
TEST(VehicleObstacleTest, AStandingVehicleOffersOneObstacleUntilToldToOfferNone) {
  ObstacleLog planner;
  ScopedService<NavResourceReferences> usePlanner{NavResourceReferencesSlot(), planner};
  ::test::WorldFixture physics;
  ::test::InstanceWorld world;
  Instance& car = world.Add(601);
  car.position = {5, 6, 7, 0};
  PhysicsBody* chassis = ::test::MakeBox(physics.world, 10.0f, ::test::V(4, 2, 1), ::test::V(0, 0, 2));
  VehicleTuning tuning = {};
  auto* bike = new Bike(&car, &physics.world, &tuning, chassis, ::test::V(0, 0, 1), ::test::V(0, -1, 0));
  auto* state = new VehicleState();
  state->vehicle = bike;
  GetOrCreateUserDataComponent(car).Push(state);
  KeepVehicleObstacle(car);
  KeepVehicleObstacle(car);
  ASSERT_EQ(planner.made.size(), 1u);
  EXPECT_FLOAT_EQ(planner.made[0].halfExtents.x, 2.0f);
  EXPECT_FLOAT_EQ(planner.made[0].halfExtents.y, 1.0f);
  EXPECT_FLOAT_EQ(planner.made[0].halfExtents.z, 0.5f);
  EXPECT_FLOAT_EQ(planner.made[0].position.y, 6.0f);
  EXPECT_EQ(planner.made[0].parameter, kVehicleObstacleParameter);
  state->noObstacle = 1;
  KeepVehicleObstacle(car);
  EXPECT_EQ(planner.released, 1);
  EXPECT_FALSE(state->navReference.IsValid());
  KeepVehicleObstacle(car);
  EXPECT_EQ(planner.made.size(), 1u) << "none while it may offer none";
  state->noObstacle = 0;
  bike->forwardSpeed = -1.0f;
  KeepVehicleObstacle(car);
  EXPECT_EQ(planner.made.size(), 1u) << "none while it moves";
  bike->forwardSpeed = 0.9f;
  KeepVehicleObstacle(car);
  EXPECT_EQ(planner.made.size(), 2u);
  DestroyUserDataComponent(car);  // the family's teardown gives the obstacle back
  EXPECT_EQ(planner.released, 2);
}

// The benchmark's line counts the bikes among the instances, their wheels on the ground and
// the last bike's state; instances without a bike add nothing.
TEST(BikeSummaryTest, CountsTheBikesAndTheirTouchingWheels) {
  ::test::WorldFixture physics;
  ::test::InstanceWorld world;
  EXPECT_EQ(SummariseBikes().bikes, 0u);
  EXPECT_EQ(SummariseBikes().state, -1);
  world.Add(603);  // no vehicle
  Instance& parked = world.Add(604);
  PhysicsBody* chassis = ::test::MakeBox(physics.world, 10.0f, ::test::V(1, 4, 1), ::test::V(0, 0, 2));
  VehicleTuning tuning = {};
  WheelDefinition wheel = {};
  auto* bike = new Bike(&parked, &physics.world, &tuning, chassis, ::test::V(0, 0, 1), ::test::V(0, -1, 0));
  bike->AddWheel(&wheel, ::test::V(0, -2, -1), 0.0f, 1.0f);
  bike->AddWheel(&wheel, ::test::V(0, 2, -1), 0.0f, 1.0f);
  bike->wheels[1].touching = 1;
  bike->state = GameVehicle::kMounted;
  auto* state = new VehicleState();
  state->vehicle = bike;
  GetOrCreateUserDataComponent(parked).Push(state);
  const BikeSummary summary = SummariseBikes();
  EXPECT_EQ(summary.bikes, 1u);
  EXPECT_EQ(summary.wheelsTouching, 1u);
  EXPECT_EQ(summary.state, GameVehicle::kMounted);
  DestroyUserDataComponent(parked);
}

// A bike's steering bone gets its turning controller, active, once the bike has a keyframe
// player; the handlebar's angles reach it through the game's vehicle host, and letting the
// vehicle go leaves the controller idle. Other vehicles and a bike without a steering bone get
// none.
TEST(VehicleSteeringTest, ABikesSteeringBoneTurnsThroughItsControllerWhileItIsSetUp) {
  constexpr uint16_t kIdle = 4102;
  constexpr uint32_t kBones = 3;
  ::test::LoadedClip idle(::test::RampClip(kIdle, kBones, 4, 1.0f));
  packer::AnimSetSource source;
  source.defaultAnimationId = kIdle;
  source.animations = {{kIdle, -1}};
  source.requests = {packer::AnimRequestSource::Row({kIdle}, kAnimPlayOnce)};
  ::test::PlacedSet set(source);
  ::test::ChainSkeleton chain(kBones);
  ::test::InstanceWorld world;
  Instance& bike = world.Add(602);
  VehicleFamilyData family = {};
  family.vehicleType = 1;
  family.handlebarBone = 2;
  EnableSteeringController(bike, family);  // no keyframe player yet: nothing to switch on
  AnimComponent* animation = CreateLayeredInstance(bike, *set.Set(), chain.segments.data(), kBones);
  ASSERT_NE(animation, nullptr);
  AnimLayer* layer = animation->GetLayer(0);
  struct Case {
    uint32_t type;
    int16_t bone;
    bool controlled;
  };
  for (const Case c : {Case{2, 2, false}, Case{1, kNoVehicleBone, false}, Case{1, 2, true}}) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.bone);
    family.vehicleType = c.type;
    family.handlebarBone = c.bone;
    EnableSteeringController(bike, family);
    EXPECT_EQ(IsBoneControllerActive(layer, 2, kControllerLocalTurn), c.controlled);
  }
  VehicleParts& before = VehiclePartsSlot().Get();
  InstallGameVehicleParts();
  Euler turn = {};
  turn.z = 0.25f;
  VehiclePartsSlot().Get().TurnBone(bike, 2, turn);
  const BoneController* controller = FindBoneController(layer, 2, kControllerLocalTurn);
  ASSERT_NE(controller, nullptr);
  EXPECT_FLOAT_EQ(controller->value.z, 0.25f);
  DisableSteeringController(bike, family);
  EXPECT_FALSE(IsBoneControllerActive(layer, 2, kControllerLocalTurn));
  EXPECT_TRUE(BoneControllerExists(layer, 2, kControllerLocalTurn)) << "kept for a later enable";
  VehiclePartsSlot().Install(before);
  ClearLayeredInstances();
}

}  // namespace vehicle_set_up_test
}  // namespace zyn
