// The vehicle family (29): its record, birth and teardown with the owner's slots, the modes
// from parked to ridden, wrecked and frozen, the process step's wheels, surfaces and pulse,
// rams into characters, side impacts and crashes, the handlebar, messages and queries.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/events/EventId.h"
#include "engine/core/math/Angles.h"
#include "engine/core/random/Random.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/components/health/DamageMessage.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "engine/physics/contacts/ContactPoint.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/shapes/ShapeUserRecord.h"
#include "game/physics/collision/ContactMessages.h"
#include "game/physics/families/FamilyEvents.h"
#include "game/physics/families/NavResourceReferences.h"
#include "game/physics/families/vehicles/Vehicle.h"
#include "game/physics/families/vehicles/VehicleFamily.h"
#include "game/physics/families/vehicles/VehicleParts.h"
#include "game/physics/families/vehicles/VehicleRiderHooks.h"
#include "tests/engine/physics/PhysicsFixtures.h"
#include "tests/game/physics/multibody/MultibodyFixtures.h"

namespace {

using test::V;
using zyn::Instance;
using zyn::MakeEventId;
using zyn::Vector3;
using zyn::VehicleFamilyData;
using zyn::VehicleState;
namespace vehicleFamily = zyn::VehicleFamily;

// Kept at file level because the rider's message handler is a plain function pointer and cannot
// carry state. The VehicleTest constructor empties both lists, so no test sees another's messages.
std::vector<uint32_t> g_riderMessages;
std::vector<zyn::DamageMessage> g_riderDamage;  // the damage messages the rider received, copied
void RecordRiderMessage(Instance*, uint32_t id, const void* data) {
  g_riderMessages.push_back(id);
  // The cast holds only for this id, so the comparison has to come first. The message is copied
  // because the payload is the sender's and may be gone once the call returns.
  if (id == zyn::kTakeDamageMessage) g_riderDamage.push_back(*static_cast<const zyn::DamageMessage*>(data));
}

// Stands in for the vehicle simulation: the getters answer with fields a test sets, and the
// reactions are logged as text in calls, so a test can compare what the family did and in which
// order. SetImpactValues is stored and not logged.
class FakeVehicle final : public zyn::Vehicle {
 public:
  zyn::PhysicsBody* Body() override { return body; }
  float SteeringAngle() override { return steering; }
  float SpeedA() override { return speedA; }
  float SpeedB() override { return speedB; }
  uint32_t WheelCount() override { return wheels; }
  // One bit per wheel, so the mask 0b1000000101 enables wheels 0, 2 and 9. The shift is defined
  // only for wheel numbers below 32.
  bool WheelEnabled(uint32_t wheel) override { return (enabledWheels >> wheel & 1u) != 0; }
  float WheelThreshold() override { return threshold; }
  void Update() override { calls.push_back("update"); }
  void ApplySurface(const zyn::VehicleSurfaceEntry& entry, uint32_t value) override {
    // values[0] serves as the entry's name in the log: an entry with 2, handed over with the value
    // 17, reads "surface 2 17".
    calls.push_back("surface " + std::to_string(entry.values[0]) + " " + std::to_string(value));
  }
  void RamReaction(int32_t kind, float, float excess) override {
    calls.push_back("ram " + std::to_string(kind) + " " + std::to_string(static_cast<int>(excess)));
  }
  void ImpactReaction(uint32_t reaction, float) override { calls.push_back("impact " + std::to_string(reaction)); }
  void CrashReaction(int32_t kind, float degrees) override {
    calls.push_back("crash " + std::to_string(kind) + " " + std::to_string(static_cast<int>(degrees)));
  }
  void SetImpactValues(float excess, float heading) override {
    impactExcess = excess;
    impactHeading = heading;
  }
  void Mount(Instance&) override { calls.push_back("mount"); }
  void Dismount() override { calls.push_back("dismount"); }
  bool RiderLeaves() override { return true; }
  void ClearFlags(uint32_t flags) override { calls.push_back("clear " + std::to_string(flags)); }
  void Wreck() override { calls.push_back("wreck"); }
  void ForcedMount() override { calls.push_back("forced mount"); }
  void Relocate(const Vector3&) override { calls.push_back("relocate"); }
  void StartInteraction() override { calls.push_back("interaction"); }

  zyn::PhysicsBody* body = nullptr;
  float steering = 0.0f, speedA = 0.0f, speedB = 0.0f, threshold = 0.0f;
  uint32_t wheels = 0, enabledWheels = 0;
  float impactExcess = 0.0f, impactHeading = 0.0f;
  std::vector<std::string> calls;
};

// Answers what the family asks about its host and records what it orders, in many cases just the
// last value. The one real resource is the vehicle: it is created with new here and has to come
// back through DestroyVehicle, or it leaks.
class FakeVehicleParts final : public zyn::VehicleParts {
 public:
  std::span<const std::byte> FamilyRecord(Instance&) override { return record; }
  zyn::Vehicle* CreateVehicle(Instance&) override {
    vehicle = new FakeVehicle();
    vehicle->body = body;
    return vehicle;
  }
  void ReleaseVehicle(Instance&, zyn::Vehicle&) override { ++released; }
  void DestroyVehicle(zyn::Vehicle* destroyed) override {
    if (destroyed == vehicle) vehicle = nullptr;
    delete destroyed;
  }
  Instance* Owner(Instance&) override { return owner; }
  zyn::VehicleOwnerSlots* OwnerSlots(Instance& of) override { return &of == owner ? &slots : nullptr; }
  void EnableAnimation(Instance&) override {}
  // The added 1000 marks a looping start, so 1005 is animation 5 looped and 6 is animation 6
  // played once.
  void StartAnimation(Instance&, uint8_t id, bool loop) override { animations.push_back(loop ? id + 1000 : id); }
  void SetAnimationMode(Instance&, uint32_t mode) override { animationMode = mode; }
  void GotoState(Instance* of, Instance&, const void*) override { gotoOwner = of; }
  void SwitchAnimationInstance(Instance&, const uint32_t (&words)[4]) override { switchedTo = words[3]; }
  void PlayHostAnimation(Instance&, const void* data) override { hostAnimation = data; }
  void UpdateOwner(Instance&) override {}
  void Bump(Instance&) override { ++bumps; }
  void RefreshTransforms(Instance&) override {}
  bool DamageHealth(Instance& of, float amount, uint32_t kind) override {
    healthDamage = amount;
    healthKind = kind;
    damaged = &of;
    return true;
  }
  uintptr_t ContactSurface(Instance&) override { return surface; }
  bool DrawableFlag4(Instance&) override { return drawableFlag; }
  // Only bone 3 has a rest row. For another bone the answer is false and row is left alone, so the
  // caller has to check the answer before reading it.
  bool BoneRestZ(Instance&, int16_t bone, Vector3* row) override {
    if (bone != 3) return false;
    *row = axisRow;
    return true;
  }
  void TurnBone(Instance&, int16_t bone, const zyn::Euler& angles) override {
    turnedBone = bone;
    turn = angles;
  }

  std::span<const std::byte> record;
  zyn::PhysicsBody* body = nullptr;
  FakeVehicle* vehicle = nullptr;
  int released = 0;
  Instance* owner = nullptr;
  zyn::VehicleOwnerSlots slots;
  std::vector<int> animations;
  uint32_t animationMode = 0;
  Instance* gotoOwner = nullptr;
  uint32_t switchedTo = 0;
  const void* hostAnimation = nullptr;
  int bumps = 0;
  float healthDamage = 0.0f;
  uint32_t healthKind = 0;
  Instance* damaged = nullptr;
  uintptr_t surface = 0;
  bool drawableFlag = false;
  Vector3 axisRow{};
  int16_t turnedBone = -1;
  zyn::Euler turn{};
};

// The record a test starts from. The animation ids differ so that the log tells them apart, and
// the ram and crash numbers are small enough to work out by hand. Tests change single fields
// before Birth.
VehicleFamilyData Record() {
  VehicleFamilyData data{};
  data.head = {0, static_cast<uint16_t>(zyn::kVehicleFamily), zyn::ObjectFamilyTag::kTag};
  data.enterAnimation = 6;
  data.leaveAnimation = 7;
  data.parkAnimation = 5;
  data.rideAnimation = 8;
  data.seventhAnimation = 9;
  data.ramFactor = 2.0f;
  data.ramThreshold = 10.0f;
  data.ramFactor14 = 3.0f;
  data.ramThreshold14 = 5.0f;
  data.ramScale = 4.0f;
  data.ramMinimum = 1;
  data.ramMaximum = 30;
  data.ramHitCount = 2;
  data.impactReaction = 44;
  data.query86Answer = 1234;
  data.crashThreshold = 3.0f;
  data.crashRestitution = 0.6f;
  data.crashUpwardImpulse = 64.0f;
  data.crashDamageThreshold = 2.0f;
  data.crashDamageFactor = 3.0f;
  data.handlebarBone = 255;
  data.axisBone = 255;
  return data;
}

// Holds a bike, its possible rider and owner, and a body of mass 10 at the origin. Nothing is born
// here: a test edits data, calls WithOwner if birth should find slots, and then Birth. State and
// Car can be used only after that.
struct VehicleTest : ::testing::Test {
  VehicleTest() {
    g_riderMessages.clear();
    g_riderDamage.clear();
    impact.sideImpactAngle = 60.0f;  // side contacts: |normal z| below one half
    impact.contactPointScale = 0.5f;
    data.impact = &impact;
    parts.record = std::as_bytes(std::span(&data, 1));
    body = test::MakeBox(scene.World(), 10.0f, V(2, 2, 2), V(0, 0, 0));
    parts.body = body;
    bike = &scene.instances.Add(700, &vehicleFamily::HandleMessage, &vehicleFamily::Query);
    rider = &scene.instances.Add(701, &RecordRiderMessage);
    owner = &scene.instances.Add(702);
  }
  ~VehicleTest() override {
    // Tears the vehicle down while the members are still alive: a destructor's body runs before
    // its members go, so parts can still take the vehicle back. With kBeingRemoved set, Init works
    // as the teardown. A test may have done this already, so a repeated teardown must do no harm.
    if (zyn::FindVehicleState(bike) != nullptr) {
      zyn::GetObjectComponent(bike)->stateFlags |= zyn::ObjectComponent::kBeingRemoved;
      vehicleFamily::Init(bike, nullptr);
    }
  }

  void Birth() {
    parts.record = std::as_bytes(std::span(&data, 1));
    vehicleFamily::Init(bike, nullptr);
  }
  // Dereferences the state unchecked, so it needs a vehicle that has been born; tests that expect
  // none ask FindVehicleState themselves.
  VehicleState& State() { return *zyn::FindVehicleState(bike); }
  FakeVehicle& Car() { return *parts.vehicle; }
  void Send(const char* name, const void* payload = nullptr) { Instance::SendMessage(bike, MakeEventId(name), payload); }
  void WithOwner() {
    parts.owner = owner;
    parts.slots.rider = rider;
  }

  // The order of the members matters: each service comes after the object it installs, so it is
  // built later and taken down earlier, and does not outlast the object it refers to.
  test::MultibodyScene scene;
  zyn::ScopedService<zyn::MultibodySystem> useClient{zyn::MultibodyClientSlot(), scene.client};
  FakeVehicleParts parts;
  zyn::ScopedService<zyn::VehicleParts> useParts{zyn::VehiclePartsSlot(), parts};
  zyn::VehicleImpactRecord impact{};
  VehicleFamilyData data = Record();
  zyn::PhysicsBody* body = nullptr;
  Instance* bike = nullptr;
  Instance* rider = nullptr;
  Instance* owner = nullptr;
};

TEST(VehicleRecords, TheReaderRefusesShortForeignAndBrokenRecords) {
  const VehicleFamilyData data = Record();
  VehicleFamilyData out{};
  const char* why = nullptr;
  ASSERT_TRUE(zyn::ReadVehicleFamilyData(std::as_bytes(std::span(&data, 1)), &out, &why));
  EXPECT_EQ(out.query86Answer, 1234u);
  // A marker to show that a refused record leaves the output as it was. Each altered record below
  // starts again from the good one, so a fault does not carry over to the next case.
  out.query86Answer = 7;
  EXPECT_FALSE(zyn::ReadVehicleFamilyData(std::as_bytes(std::span(&data, 1)).first(179), &out, &why));
  EXPECT_EQ(out.query86Answer, 7u) << "untouched";
  VehicleFamilyData other = data;
  other.head.familyId = 31;
  EXPECT_FALSE(zyn::ReadVehicleFamilyData(std::as_bytes(std::span(&other, 1)), &out, &why));
  VehicleFamilyData broken = data;
  broken.ramScale = NAN;
  EXPECT_FALSE(zyn::ReadVehicleFamilyData(std::as_bytes(std::span(&broken, 1)), &out, &why));
  VehicleFamilyData many = data;
  many.surfaceCount = 65;
  EXPECT_FALSE(zyn::ReadVehicleFamilyData(std::as_bytes(std::span(&many, 1)), &out, &why));
  VehicleFamilyData listless = data;
  listless.surfaceCount = 1;
  EXPECT_FALSE(zyn::ReadVehicleFamilyData(std::as_bytes(std::span(&listless, 1)), &out, &why));
}

TEST_F(VehicleTest, BirthParksTheVehicleAndFillsTheOwnersSlotTeardownEmptiesIt) {
  WithOwner();
  // The rider counts as mounted on this bike, so teardown has somebody to tell: the forced
  // dismount checked at the end goes to the slot's rider.
  parts.slots.mountedVehicle = bike;
  Birth();
  ASSERT_NE(zyn::FindVehicleState(bike), nullptr);
  EXPECT_EQ(State().vehicleMode, zyn::kVehicleParked);
  EXPECT_EQ(State().stateFlags, VehicleState::kInitialFlags);
  EXPECT_EQ(State().fastWheels, 255);
  EXPECT_EQ(State().lastDamage.a, -1);
  EXPECT_EQ(parts.animations, std::vector<int>{1005}) << "the park animation, looping";
  EXPECT_EQ(parts.slots.spawnedVehicle, bike);
  // The removal routine registered is the family's own: the projectile objects' routine in its
  // teardown role does nothing, and would leave the owner's slots naming a removed vehicle.
  zyn::RegisterVehicleFamily();
  const zyn::ObjectFamilyHandlers* registered = zyn::FindObjectFamily(zyn::kVehicleFamily);
  ASSERT_NE(registered, nullptr);
  zyn::GetObjectComponent(bike)->stateFlags |= zyn::ObjectComponent::kBeingRemoved;
  registered->removal(bike, nullptr);
  // The registry outlives the test, so the families are taken out again before another test looks
  // at it.
  zyn::ClearObjectFamilies();
  EXPECT_EQ(parts.slots.spawnedVehicle, nullptr);
  EXPECT_EQ(g_riderMessages, std::vector<uint32_t>{MakeEventId("evVehicleForcedDismount")});
  EXPECT_EQ(parts.released, 1);
  EXPECT_EQ(parts.vehicle, nullptr) << "destroyed";
}

TEST_F(VehicleTest, AVehicleWithoutItsRecordIsNotMade) {
  // Init is called directly because Birth would put the full record back. A refused record must
  // leave neither a state nor a created vehicle.
  parts.record = std::as_bytes(std::span(&data, 1)).first(100);
  vehicleFamily::Init(bike, nullptr);
  EXPECT_EQ(zyn::FindVehicleState(bike), nullptr);
  EXPECT_EQ(parts.vehicle, nullptr);
}

TEST_F(VehicleTest, ModesFollowEnteringRidingLeavingAndParking) {
  WithOwner();
  Birth();
  Send("evObjectInteractStart");
  EXPECT_EQ(State().vehicleMode, zyn::kVehicleEntering);
  Send("evAnimationDone");
  EXPECT_EQ(State().vehicleMode, zyn::kVehicleRidden);
  Send("evVehicleMount", rider);
  EXPECT_EQ(State().mounted, 1);
  EXPECT_EQ(zyn::Instance::Query(bike, 234), 1u);
  EXPECT_EQ(g_riderMessages, std::vector<uint32_t>{MakeEventId("evVehicleMount")});
  // A mount message without a rider means getting off: the ridden vehicle goes to leaving, and the
  // end of that animation parks it.
  Send("evVehicleMount", nullptr);
  EXPECT_EQ(State().vehicleMode, zyn::kVehicleLeaving);
  EXPECT_EQ(State().mounted, 0);
  Send("evAnimationDone");
  EXPECT_EQ(State().vehicleMode, zyn::kVehicleParked);
  // In order: parked (5 looped), entering (6 once), ridden (8 looped), 8 looped again at the mount
  // message, leaving (7 once) and parked again.
  EXPECT_EQ(parts.animations, (std::vector<int>{1005, 6, 1008, 1008, 7, 1005}));
  EXPECT_EQ(Car().calls, (std::vector<std::string>{"interaction", "mount", "clear 1536", "dismount"}));
}

// What the family hands the rider's layer: each mount that names a rider, after the
// family's own mount step, and each process step.
class RecordingRiderHooks final : public zyn::VehicleRiderHooks {
 public:
  void Attach(Instance& vehicle, Instance& rider) override {
    attaches.push_back({&vehicle, &rider});
    // Read during the call, because the mode afterwards would not show whether the mount step had
    // run before the hook.
    modeAtAttach = zyn::FindVehicleState(&vehicle)->vehicleMode;
  }
  void Step(Instance& vehicle) override { steps.push_back(&vehicle); }
  std::vector<std::pair<Instance*, Instance*>> attaches;
  std::vector<Instance*> steps;
  uint8_t modeAtAttach = 0;
};

TEST_F(VehicleTest, MountsThatNameARiderAndProcessStepsReachTheRiderHooks) {
  RecordingRiderHooks hooks;
  zyn::ScopedService<zyn::VehicleRiderHooks> useHooks(zyn::VehicleRiderHooksSlot(), hooks);
  Birth();
  // The vehicle is still parked here, without the entering animation, and the mount puts it into
  // ridden at once. Three messages give two attaches: the one without a rider does not reach
  // Attach.
  Send("evVehicleMount", rider);
  Send("evVehicleMount", rider);  // mounted already: the rider's layer decides what it means
  Send("evVehicleMount", nullptr);
  ASSERT_EQ(hooks.attaches.size(), 2u);
  EXPECT_EQ(hooks.attaches[0], std::make_pair(bike, rider));
  EXPECT_EQ(hooks.modeAtAttach, zyn::kVehicleRidden) << "after the family's mount";
  vehicleFamily::Process(bike, nullptr);
  EXPECT_EQ(hooks.steps, std::vector<Instance*>{bike});
}

TEST_F(VehicleTest, AnAnimationOfNoneFinishesAtTheNextStep) {
  // Without an animation no end event would come and the vehicle would stay in entering. The
  // family sets a request flag instead, and the next Process acts on it and clears it.
  data.enterAnimation = zyn::kNoVehicleAnimation;
  Birth();
  Send("evObjectInteractStart");
  EXPECT_NE(State().stateFlags & VehicleState::kAnimationDoneRequest, 0u);
  vehicleFamily::Process(bike, nullptr);
  EXPECT_EQ(State().stateFlags & VehicleState::kAnimationDoneRequest, 0u);
  EXPECT_EQ(State().vehicleMode, zyn::kVehicleRidden) << "evAnimationDone came at once";
}

TEST_F(VehicleTest, AWreckKeepsTellingTheRiderToDieAndAPuppetIgnoresTheProcessStep) {
  WithOwner();
  parts.slots.spawnedVehicle = nullptr;
  Birth();
  // The death itself sends the rider nothing; each Process of the wreck sends one evActionDie, so
  // two steps give the two messages in the list. The owner's slot, filled at birth, is empty
  // again.
  Send("evActionDie");
  EXPECT_EQ(State().vehicleMode, zyn::kVehicleWrecked);
  EXPECT_EQ(parts.slots.spawnedVehicle, nullptr);
  EXPECT_FLOAT_EQ(body->shapes->friction, 0.3f);
  vehicleFamily::Process(bike, nullptr);
  vehicleFamily::Process(bike, nullptr);
  EXPECT_EQ(g_riderMessages, (std::vector<uint32_t>{MakeEventId("evActionDie"), MakeEventId("evActionDie")}));

  const uint32_t on = 1;
  // Puppet mode gives the vehicle object back, so Car is no longer usable, and the teardown in the
  // fixture's destructor runs without one.
  Send("evActionPuppetMode", zyn::AsMessageData(on));
  EXPECT_EQ(State().vehicleMode, zyn::kVehiclePuppet);
  EXPECT_EQ(parts.vehicle, nullptr);
  g_riderMessages.clear();
  vehicleFamily::Process(bike, nullptr);
  EXPECT_TRUE(g_riderMessages.empty()) << "nothing at all in puppet mode";
}

TEST_F(VehicleTest, SetMphDrivesTheBodyAlongItsForwardAxis) {
  Birth();
  const float mph = 10.0f;
  // 10 mph is 41.722544 world units per second (10 / 0.23967858), and an unturned body has its
  // front along -y, hence the minus sign. After a quarter turn about z the front points along +x.
  Send("evVehicleSetMPH", &mph);
  EXPECT_NEAR(body->linearVelocity.y, -41.722544f, 1e-4f);
  EXPECT_NEAR(body->linearVelocity.x, 0.0f, 1e-6f);
  body->SetOrientation(zyn::Quaternion::FromAxisAngle(V(0, 0, 1), 1.5707964f));
  Send("evVehicleSetMPH", &mph);
  EXPECT_NEAR(body->linearVelocity.x, 41.722544f, 0.02f) << "turned a quarter (the turn is the fast estimate)";
}

TEST_F(VehicleTest, TheProcessStepMarksFastWheelsAndHandsOverSurfaces) {
  // Loaded data words hold low addresses: the program's own static data has them.
  static zyn::VehicleSurfaceEntry entries[3];
  static int sand = 0;
  entries[0] = entries[1] = entries[2] = zyn::VehicleSurfaceEntry{};
  entries[0].values[0] = 1;
  entries[0].surface = &sand;
  entries[1].values[0] = 2;  // the default entry
  entries[2].values[0] = 3;
  entries[2].surface = &sand;
  data.vehicleType = 1;
  data.surfaces = entries;
  data.surfaceCount = 3;
  data.surfaceValue = 17;
  Birth();
  Car().wheels = 10;
  // Wheels 0, 2 and 9 are enabled, and the speed of 30 is over the threshold of 20. Wheels 0 and 2
  // give 0b101; wheel 9 lies past the eight that are marked.
  Car().enabledWheels = 0b1000000101;
  Car().threshold = 20.0f;
  Car().steering = 0.5f;
  body->linearVelocity = V(30, 0, 0);
  parts.surface = 99;  // no entry names it: the default entries
  vehicleFamily::Process(bike, nullptr);
  EXPECT_EQ(State().fastWheels, 0b101) << "wheels past the eighth set no bit";
  EXPECT_FLOAT_EQ(State().steeringDegrees, 0.5f * 57.295776f);
  EXPECT_EQ(Car().calls, (std::vector<std::string>{"update", "surface 2 17"}));
  Car().calls.clear();
  // The entries name their surface by address, so both sand entries, 1 and 3, are handed over in
  // list order and the default one is left out. The second Process meets the same surface and only
  // updates.
  parts.surface = reinterpret_cast<uintptr_t>(&sand);
  vehicleFamily::Process(bike, nullptr);
  vehicleFamily::Process(bike, nullptr);
  EXPECT_EQ(Car().calls, (std::vector<std::string>{"update", "surface 1 17", "surface 3 17", "update"}))
      << "only a change of surface hands entries over";
  body->linearVelocity = V(10, 0, 0);
  vehicleFamily::Process(bike, nullptr);
  EXPECT_EQ(State().fastWheels, 0);
  parts.drawableFlag = true;
  vehicleFamily::Process(bike, nullptr);
  EXPECT_EQ(State().visiblePulse, 1);
  vehicleFamily::Process(bike, nullptr);
  EXPECT_EQ(State().visiblePulse, 0) << "it alternates while the flag stays";
}

struct RamFixture : VehicleTest {
  // The shapes' user records lead from a contact back to the instances: the bike stands behind the
  // first shape and the rider behind the second, with the normal pointing along -x.
  RamFixture() {
    vehicleUser = {bike, nullptr, nullptr, nullptr};
    struckUser = {rider, nullptr, nullptr, nullptr};
    shapes[0].user = &vehicleUser;
    shapes[1].user = &struckUser;
    contact.shape1 = &shapes[0];
    contact.shape2 = &shapes[1];
    contact.normal = V(-1, 0, 0);
  }
  void Ram() {
    const zyn::ContactRecordsPayload payload{&contact, 1};
    Send("evRigidBodyContactWithCharacterNotify", &payload);
  }
  zyn::ShapeUserRecord vehicleUser{};
  zyn::ShapeUserRecord struckUser{};
  zyn::PhysicsShape shapes[2]{};
  zyn::ContactPoint contact{};
};

TEST_F(RamFixture, ARamAtTheThresholdDoesNoDamageAndOneAboveItHurtsTheCharacter) {
  Birth();
  State().vehicleMode = zyn::kVehicleRidden;
  Car().speedA = 10.0f;
  Ram();
  EXPECT_TRUE(g_riderDamage.empty()) << "exactly the threshold";
  Car().speedA = 12.5f;  // excess (12.5 - 10) x 2 = 5, damage 4 x 5 = 20
  contact.position = V(0, -5, 0);
  Ram();
  ASSERT_EQ(g_riderDamage.size(), 1u) << "the rider is the one struck";
  // A reference into g_riderDamage: the next Ram may move the list's storage, so hit must not be
  // read after that; the later check uses back() instead.
  const zyn::DamageMessage& hit = g_riderDamage[0];
  EXPECT_EQ(hit.source, bike);
  EXPECT_FLOAT_EQ(hit.amount, 5.0f);
  EXPECT_EQ(hit.kind, 4);
  EXPECT_FLOAT_EQ(hit.count, 20.0f);
  EXPECT_EQ(hit.value, 2) << "the hit count";
  EXPECT_EQ(hit.extraByte, 255);
  EXPECT_EQ(hit.hasPosition, 1);
  EXPECT_FLOAT_EQ(hit.position.y, -5.0f);
  EXPECT_EQ(hit.hasDirection, 1);
  EXPECT_FLOAT_EQ(hit.direction.x, 10.0f) << "the negated normal times damage over hits";
  EXPECT_EQ(Car().calls.back(), "impact 44");

  Car().speedA = 100.0f;  // clamped to the maximum 30
  Ram();
  EXPECT_FLOAT_EQ(g_riderDamage.back().count, 30.0f);
  State().vehicleMode = zyn::kVehicleWrecked;
  Ram();
  EXPECT_EQ(g_riderDamage.size(), 2u) << "a wreck rams nothing";
}

TEST_F(RamFixture, ModeFourteenRamsOnlyWhatIsBehindAndTheDeflectionTurnsTheBlow) {
  data.ramDeflection = 90.0f;
  data.vehicleType = 1;
  Birth();
  State().vehicleMode = zyn::kVehicleMode14;
  // Mode 14 reads the second speed with its own threshold and factor. From the excess of 6 the
  // damage is 4 x 6 = 24, and over 2 hits 12, which is the length of the blow checked below.
  Car().speedB = 7.0f;  // excess (7 - 5) x 3 = 6
  bike->rotation.z = zyn::HeadingOf(V(0, -1, 0));  // facing -y
  contact.position = V(0, -5, 0);
  Ram();
  EXPECT_TRUE(g_riderDamage.empty()) << "ahead of the vehicle";
  contact.position = V(0, 5, 0);  // behind
  Ram();
  ASSERT_EQ(g_riderDamage.size(), 1u);
  EXPECT_FLOAT_EQ(g_riderDamage[0].amount, 6.0f);
  // The blow (1, 0) turned a quarter about z, clockwise for a hit on the left or behind.
  EXPECT_NEAR(std::fabs(g_riderDamage[0].direction.y), 12.0f, 1e-3f);
  EXPECT_NEAR(g_riderDamage[0].direction.x, 0.0f, 1e-3f);
  EXPECT_EQ(Car().calls[Car().calls.size() - 2], "ram 1 6") << "a handlebar vehicle's ram reaction";
}

struct ContactFixture : VehicleTest {
  /// A side contact against the vehicle's body (first), closing at the speed.
  zyn::ContactPoint Side(float speed, const Vector3& at) {
    // The normal lies flat, so the contact counts as a side hit. With mass 10 and restitution 0.25
    // the impulse is speed x 1.25 x 10: 15 at a speed of 1.2 and 250 at 20. The friction bound is
    // not zero, so a test can see it being cleared.
    zyn::ContactPoint contact{};
    contact.bodyA = body;
    contact.position = at;
    contact.normal = V(1, 0, 0);
    contact.relativeVelocity = V(speed, 0, 0);
    contact.restitution = 0.25f;
    contact.frictionBound = 7.0f;
    return contact;
  }
  // The contacts are passed as writable because the family changes restitution, friction bound and
  // position in the records themselves; tests read them back after the call.
  void Touch(zyn::ContactPoint* contacts, uint32_t count) {
    const zyn::ContactRecordsPayload payload{contacts, count};
    Send("evRigidBodyContactNotify", &payload);
  }
};

TEST_F(ContactFixture, ASideImpactBelowOnePointSixTimesTheMassChangesNothing) {
  Birth();
  State().vehicleMode = zyn::kVehicleRidden;
  zyn::ContactPoint contacts[2] = {Side(1.2f, V(4, 0, 0)), Side(1.2f, V(4, 0, 0))};
  contacts[1].normal = V(0, 0, 1);  // a floor contact
  Touch(contacts, 2);  // impulse 1.2 x 1.25 x 10 = 15 < 16
  EXPECT_EQ(contacts[0].position.x, 4.0f);
  EXPECT_EQ(contacts[0].restitution, 0.25f);
  EXPECT_EQ(contacts[1].restitution, 0.0f) << "contacts outside the band lose restitution and friction";
  EXPECT_EQ(contacts[1].frictionBound, 0.0f);
  EXPECT_EQ(parts.damaged, nullptr);
  EXPECT_TRUE(Car().calls.empty());
}

TEST_F(ContactFixture, AHardSideImpactCrashesWithTheSeededSpread) {
  Birth();
  State().vehicleMode = zyn::kVehicleRidden;
  zyn::ContactPoint contact = Side(20.0f, V(1, 0, 0));  // impulse 250: 6 mph
  // A copy of the generator draws the two numbers the crash is going to draw, in the same order:
  // the first goes to x, the second to y. It must be taken before Touch, which advances the global
  // one.
  zyn::Random expected = zyn::GlobalRandom();
  const float r1 = expected.NextFloatInRange(-1.0f, 1.0f);
  const float r2 = expected.NextFloatInRange(-1.0f, 1.0f);
  const zyn::Random saved = zyn::GlobalRandom();
  Touch(&contact, 1);
  // Puts the global generator back, so later users get the sequence they would have had without
  // this crash.
  zyn::GlobalRandom() = saved;
  EXPECT_EQ(contact.restitution, 0.6f);
  EXPECT_EQ(contact.frictionBound, 0.0f);
  EXPECT_FLOAT_EQ(body->shapes->friction, 0.3f);
  // The spread is an impulse of up to 200 either way, divided by the mass of 10; the upward
  // impulse gives 64 / 10 = 6.4 in the same way.
  EXPECT_NEAR(body->linearVelocity.x, r1 * 200.0f / 10.0f, 1e-4f);
  EXPECT_NEAR(body->linearVelocity.y, r2 * 200.0f / 10.0f, 1e-4f);
  EXPECT_NEAR(body->linearVelocity.z, 6.4f, 1e-5f);
  EXPECT_EQ(Car().calls, (std::vector<std::string>{"crash 1 0", "crash 1 180"}));
}

TEST_F(ContactFixture, AMilderSideImpactDamagesAndPullsTheContactsIn) {
  // Above the 5.99 mph of this hit, so that no crash happens. The damage threshold of 2 is still
  // passed, and the damage is (5.99 - 2) x 3, about 11.98.
  data.crashThreshold = 10.0f;
  WithOwner();
  Birth();
  State().vehicleMode = zyn::kVehicleRidden;
  // In line with the centre (no turning): 250 x 0.23967858 / 10 = 5.99 mph.
  zyn::ContactPoint contact = Side(20.0f, V(4, 0, 0));
  Touch(&contact, 1);
  EXPECT_FLOAT_EQ(contact.position.x, 2.0f) << "halfway to the body";
  const float change = 250.0f * 0.23967858f / 10.0f;
  EXPECT_EQ(parts.damaged, owner) << "the owner's health takes it";
  EXPECT_NEAR(parts.healthDamage, (change - 2.0f) * 3.0f, 1e-4f);
  EXPECT_EQ(parts.healthKind, 3u);
  EXPECT_NEAR(Car().impactExcess, change - 2.0f, 1e-5f);
  EXPECT_EQ(Car().calls, std::vector<std::string>{"impact 44"});
}

TEST_F(VehicleTest, TheHandlebarTurnsAboutTheAxisBone) {
  data.vehicleType = 1;
  data.handlebarBone = 4;
  data.axisBone = 3;
  Birth();
  Car().steering = 0.25f;
  // The row's length of 2 must not scale the turn: the result is still the steering angle of 0.25,
  // about z.
  parts.axisRow = V(0, 0, -2);  // negated: straight up
  vehicleFamily::SteerHandlebar(*bike);
  EXPECT_EQ(parts.turnedBone, 4);
  EXPECT_NEAR(parts.turn.z, 0.25f, 1e-3f);
  // Reset so that -1 at the end can only mean TurnBone was not called again with the handlebar
  // bone.
  parts.turnedBone = -1;
  parts.axisRow = V(0, 0, 0.00003f);
  vehicleFamily::SteerHandlebar(*bike);
  EXPECT_EQ(parts.turnedBone, -1) << "a near-zero axis turns nothing";
}

// The first number past the icons 0 to 6; the icon test uses it for a message that must set no
// bit.
constexpr uint32_t kNoIcon = 7;

// Records what it is given back; the references under test hold a token in place of a
// repulsor, never dereferenced.
class RecordingNavReferences final : public zyn::NavResourceReferences {
 public:
  void Release(zyn::NavResourceReference& reference) override {
    // Notes the token before clearing it. The cleared reference is no longer valid, so the next
    // teardown finds nothing to release.
    released.push_back(reference.repulsor);
    reference.repulsor = nullptr;
  }
  zyn::NavResourceReference CreateBoxObstacle(const zyn::Vector3&, const zyn::Quaternion&, const zyn::Vector3&,
                                              uint32_t) override {
    return {};
  }
  zyn::NavResourceReference CreateRepulsor(const zyn::Vector3&, const zyn::NavRepulsorParams&, uint32_t) override {
    return {};
  }
  std::vector<bfx::RepulsorImpl*> released;
};

TEST_F(VehicleTest, TeardownDropsTheNavigationReferenceOnlyWhenItHoldsOne) {
  RecordingNavReferences navigation;
  zyn::ScopedService<zyn::NavResourceReferences> useNavigation{zyn::NavResourceReferencesSlot(), navigation};
  Birth();
  EXPECT_FALSE(State().navReference.IsValid()) << "a new vehicle holds none";
  int resource = 0;
  auto* token = reinterpret_cast<bfx::RepulsorImpl*>(&resource);
  State().navReference.repulsor = token;
  zyn::GetObjectComponent(bike)->stateFlags |= zyn::ObjectComponent::kBeingRemoved;
  vehicleFamily::Init(bike, nullptr);
  ASSERT_EQ(navigation.released, std::vector<bfx::RepulsorImpl*>{token});
  EXPECT_FALSE(State().navReference.IsValid());
  // The fixture's destructor may tear down once more, after the navigation service has gone out of
  // scope; by then the reference is empty.
  vehicleFamily::Init(bike, nullptr);  // a second teardown has nothing left to drop
  EXPECT_EQ(navigation.released.size(), 1u);
}

TEST_F(VehicleTest, QueriesAndSmallMessages) {
  Birth();
  EXPECT_EQ(Instance::Query(bike, 2), 0x40000u);
  EXPECT_EQ(Instance::Query(bike, 86), 1234u);
  EXPECT_EQ(Instance::Query(bike, 101), 0u);
  EXPECT_EQ(Instance::Query(bike, 336), 1u);
  const uint32_t on = 1;
  Send("evObjectVehicleSetLock", zyn::AsMessageData(on));
  EXPECT_EQ(Instance::Query(bike, 336), 0u);
  const uint8_t direction = 3;
  Send("evSetEngagementDir", &direction);
  EXPECT_EQ(Instance::Query(bike, 338), 3u);
  Car().speedA = 42.9f;
  EXPECT_EQ(Instance::Query(bike, 337), 42u);
  // 3.5e9 is above INT32_MAX, 2147483647, and converting such a float to a 32-bit int is undefined
  // in C++, so the readout has to be limited before the conversion.
  Car().speedA = 3.5e9f;
  EXPECT_EQ(Instance::Query(bike, 337), static_cast<uintptr_t>(INT32_MAX)) << "a readout past the range gives its end";
  Send("evObjectDisable");
  EXPECT_EQ(Instance::Query(bike, 25), 1u);
  EXPECT_NE(zyn::GetObjectComponent(bike)->stateFlags & 0x80u, 0u);
  Send("evObjectEnable");
  EXPECT_EQ(Instance::Query(bike, 24), 1u);
  const uint32_t mode = 2;
  Send("evAnimationSetMode", zyn::AsMessageData(mode));
  EXPECT_EQ(parts.animationMode, 2u);
  zyn::DamageMessage damage{};
  damage.thirdWord = 77;  // the word the families remember
  damage.extraByte = 9;
  Send("evTakeDamage", &damage);
  EXPECT_EQ(Instance::Query(bike, 254), 77u);
  EXPECT_EQ(State().lastDamage.b, 9);
  const uint32_t words[4] = {1, 2, 3, 4};
  Send("evAnimationInstanceSwitch", words);
  EXPECT_EQ(parts.switchedTo, 4u);
  Send("evActionPlayHostAnimation", words);
  EXPECT_EQ(parts.hostAnimation, words);
  // The owner is given only now, long after birth: the family has to ask for it when the message
  // comes.
  WithOwner();
  Send("evActionGotoState", words);
  EXPECT_EQ(parts.gotoOwner, owner);
}

TEST_F(VehicleTest, IconMessagesSetAndClearTheIconMask) {
  Birth();
  const uint32_t six = 6;
  Send("evObjectDIDSetIcon", zyn::AsMessageData(six));  // no game-flag record yet: nothing to change
  zyn::CreateGameFlagComponent(*bike);
  // Icon 6 sets bit 6 (64) and icon 0 sets bit 0 (1), 65 together; 7 sets nothing. The mask lives
  // in unusedWord, despite the name.
  for (const uint32_t icon : {6u, 0u, kNoIcon}) Send("evObjectDIDSetIcon", zyn::AsMessageData(icon));
  EXPECT_EQ(bike->gameFlags->unusedWord, (1u << 6) | 1u) << "icons 0-6 only";
  Send("evObjectDIDResetIcon", zyn::AsMessageData(six));
  EXPECT_EQ(bike->gameFlags->unusedWord, 1u);
  Send("evObjectDIDResetAllIcons");
  EXPECT_EQ(bike->gameFlags->unusedWord, 1u) << "resetting all icons does nothing here";
}

}  // namespace
