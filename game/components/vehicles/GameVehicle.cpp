/*
 * Builds a vehicle around an existing chassis body and keeps the joints and wheel slots that go
 * with it. Construction derives the frontal area and half extents from the chassis shapes, then
 * ties the body to an upright cone joint. Wheels are appended one at a time, and their slots are
 * filled in order. The joints come from the physics world and go back to it on reset or
 * destruction, so that world must outlive the vehicle.
 */
#include "game/components/vehicles/GameVehicle.h"

#include <algorithm>
#include <cmath>

#include "engine/collision/CollisionGeomEntry.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/shapes/PhysicsShape.h"

namespace zyn {

namespace {

constexpr float kTiltRadiansPerDegree = 0.017453292f;
constexpr float kFrontalAreaShare = 0.25f;
// The air's density term of the aerodynamic force, and its half.
constexpr double kAirFactor = 5.644132627935505e-08;
constexpr double kHalf = 0.5;
constexpr float kFullImpact = 1.0f;

// Only the upper end is limited: 0.8 plus 0.5 gives 1, while a negative amount lowers the sum with
// no floor.
void AddCapped(float& accumulator, float amount) { accumulator = std::min(accumulator + amount, kFullImpact); }

}  // namespace

GameVehicle::GameVehicle(Instance* ownerInstance, PhysicsWorld* physicsWorld, const VehicleTuning* tuningRecord,
                         PhysicsBody* chassisBody, const Vector3& up, const Vector3& forward)
    : owner(ownerInstance),
      upAxis(up),
      forwardAxis(forward),
      sideAxis(Cross(forward, up)),
      world(physicsWorld),
      chassis(chassisBody),
      tuning(tuningRecord) {
  contactFilterArgument = reinterpret_cast<uintptr_t>(chassis);
  if (tuning != nullptr) copiedValue = tuning->copiedValue;
  if (chassis == nullptr) return;
  float area = 0.0f;
  // Sums the whole surface of every shape, so a single 2 x 1 x 1 box has area 10 and yields a
  // frontal area of 2.5.
  for (const PhysicsShape* shape = chassis->shapes; shape != nullptr; shape = shape->nextOnBody) {
    if (shape->collisionEntry != nullptr) area += shape->collisionEntry->GetSurfaceArea();
  }
  frontalArea = kFrontalAreaShare * area;
  MeasureChassis();
  if (world == nullptr || tuning == nullptr) return;
  // The joint takes the chassis frame as it is at identity orientation.
  const Quaternion orientation = chassis->orientation;
  // The same up axis is passed for both sides of the joint, and body-local and world axes agree
  // only at identity. The real orientation is put back even when no joint could be allocated.
  chassis->orientation = {0.0f, 0.0f, 0.0f, 1.0f};
  uprightJoint = world->AllocJoint();
  if (uprightJoint != nullptr) {
    uprightJoint->SetupConeLimit(nullptr, chassis, upAxis, upAxis, tuning->maxTiltDegrees * kTiltRadiansPerDegree);
    uprightJoint->flags |= kJointActiveFlag;
    uprightJoint->user = this;
  }
  chassis->orientation = orientation;
}

GameVehicle::~GameVehicle() { FreeJoints(); }

// Clearing each pointer lets the destructor run after Reset without freeing a joint twice. Unused
// wheel slots hold null and are skipped.
void GameVehicle::FreeJoints() {
  if (world == nullptr) return;
  if (uprightJoint != nullptr) world->FreeJoint(uprightJoint);
  uprightJoint = nullptr;
  for (VehicleWheel& wheel : wheels) {
    if (wheel.contactJoint != nullptr) world->FreeJoint(wheel.contactJoint);
    wheel.contactJoint = nullptr;
  }
}

void GameVehicle::MeasureChassis() {
  // Each half extent keeps the largest value of any single shape, ignoring shape offsets: boxes 2
  // and 3 long give a half length of 1.5.
  const auto raise = [](float& extent, float value) { extent = std::max(extent, value); };
  for (const PhysicsShape* shape = chassis->shapes; shape != nullptr; shape = shape->nextOnBody) {
    const CollisionGeomEntry* entry = shape->collisionEntry;
    if (entry == nullptr) continue;
    switch (entry->type) {
      case kEntryBox:
        raise(halfLength, entry->size.x * 0.5f);
        raise(halfWidth, entry->size.y * 0.5f);
        raise(halfHeight, entry->size.z * 0.5f);
        break;
      case kEntryCapsule:
        raise(halfLength, entry->radius);
        raise(halfWidth, entry->radius);
        // The capsule's long axis counts as height, caps included: length 2 with radius 0.5 gives
        // 1.5.
        raise(halfHeight, entry->length * 0.5f + entry->radius);
        break;
      case kEntrySphere:
        raise(halfLength, entry->radius);
        raise(halfWidth, entry->radius);
        break;
      default:
        break;
    }
  }
}

void GameVehicle::MountDriver(Instance* rider) {
  state = kMounted;
  // An override sees the new state but still the previous driver, and the flag cleared next is
  // lost even if the override sets it.
  OnStateChanged(kMounted);
  flags &= ~kClearedOnMount;
  driver = rider;
}

void GameVehicle::DismountDriver() {
  state = kIdle;
  // The departing driver is still readable during this call.
  OnStateChanged(kIdle);
  driver = nullptr;
}

// Wheels and their count stay, and OnStateChanged is not called.
void GameVehicle::Reset() {
  FreeJoints();
  driver = nullptr;
  state = kReset;
}

void GameVehicle::SetContactFilter(VehicleContactFilter filter, uintptr_t argument) {
  contactFilter = filter;
  contactFilterArgument = argument;
}

void GameVehicle::SetSecondContactFilter(VehicleContactFilter filter, uintptr_t value, uint8_t byte) {
  secondContactFilter = filter;
  secondFilterValue = value;
  secondFilterByte = byte;
}

bool GameVehicle::AddWheel(const WheelDefinition* definition, const Vector3& position, float lengthA, float radius) {
  // Four wheel records: a fifth wheel would write past them.
  if (definition == nullptr || wheelCount < 0 || wheelCount >= static_cast<int32_t>(kMaxWheels)) return false;
  const auto index = static_cast<uint32_t>(wheelCount);
  VehicleWheel& wheel = wheels[index];
  wheel = {};
  // Only the pointer is kept, so the definition must outlive its use by this vehicle.
  wheelDefinitions[index] = definition;
  wheel.position = position;
  wheel.lengthA = lengthA;
  wheel.radius = radius;
  wheel.suspensionLength = definition->suspensionLength;
  if (chassis != nullptr) {
    wheel.orientation = chassis->orientation;
    Vector3 carried = {};
    chassis->LocalToWorldPoint(&carried, position);
    const Vector3 up = QuaternionRotate(chassis->orientation, upAxis);
    // With radius 0.3 and suspension length 0.2, the contact point starts 0.5 below the mount
    // along the chassis's current up direction.
    const float drop = radius + definition->suspensionLength;
    wheel.contactPoint = {carried.x - up.x * drop, carried.y - up.y * drop, carried.z - up.z * drop, 0.0f};
  } else {
    wheel.orientation = {0.0f, 0.0f, 0.0f, 1.0f};
  }
  // Equal points mean the new wheel starts with no apparent contact movement.
  wheel.previousContactPoint = wheel.contactPoint;
  ++wheelCount;
  return true;
}

void GameVehicle::GetAeroForce(Vector3* out) const {
  if (chassis == nullptr || tuning == nullptr) {
    *out = {};
    return;
  }
  const Vector3& v = chassis->linearVelocity;
  const float speed = v.Length();
  // This factor already holds one power of speed; lift and drag each multiply in another, so
  // doubling the speed quadruples both.
  const auto k = static_cast<float>(static_cast<double>(speed) * kAirFactor * kHalf * static_cast<double>(frontalArea));
  const Vector3 lift = MulScalarVector(k * speed * tuning->liftFactor, upAxis);
  const Vector3 drag = MulScalarVector(-tuning->dragFactor * k, v);
  *out = {lift.x + drag.x, lift.y + drag.y, lift.z + drag.z, 0.0f};
}

// Neighbouring bands share 20 degrees, so a diagonal hit counts once but one near a boundary
// counts twice: 45 feeds only back, 0 feeds front and back, and 175 feeds right and left. Angles
// are expected within -180 to 180.
void GameVehicle::AccumulateImpact(float amount, float degrees) {
  if (degrees > -100.0f && degrees < 10.0f) AddCapped(impactFront, amount);
  if (degrees < -80.0f || degrees > 170.0f) AddCapped(impactRight, amount);
  if (degrees > -10.0f && degrees < 100.0f) AddCapped(impactBack, amount);
  if (degrees > 80.0f || degrees < -170.0f) AddCapped(impactLeft, amount);
}

bool GameVehicle::WheelEnabled(uint32_t wheel) {
  // The range tests come first, so an index past the added wheels returns false without reading a
  // slot.
  return wheel < kMaxWheels && static_cast<int32_t>(wheel) < wheelCount && wheels[wheel].touching != 0;
}

}  // namespace zyn
