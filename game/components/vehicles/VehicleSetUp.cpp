/*
 * Turns an object's family record into a vehicle standing on a physics body. SetUpVehicle
 * validates both halves of the record, makes the chassis, builds the bike or plain vehicle on it,
 * installs the wheel filters and then adds the wheels, each placed by FindWheelPlace from the
 * collision set. GameVehicleParts is the family's way in: it passes creation, per-frame upkeep,
 * animation, steering and release on to the functions that do the work. Creation hands out a raw
 * pointer that DestroyVehicle later deletes.
 */
#include "game/components/vehicles/VehicleSetUp.h"

#include "engine/collision/CollisionPrimRef.h"
#include "engine/collision/CollisionSet.h"
#include "engine/collision/components/InstanceMarkers.h"
#include "engine/collision/components/MarkerRecord.h"
#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "game/components/families/FamilyAnimCommands.h"
#include "game/components/families/FamilyAnimPlayer.h"
#include "game/components/vehicles/Bike.h"
#include "game/components/vehicles/VehicleContactRules.h"
#include "game/components/vehicles/VehicleObstacle.h"
#include "game/components/vehicles/VehicleSteering.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/collision/CollisionSet.h"
#include "game/physics/families/FamilyRecordBytes.h"
#include "game/physics/families/vehicles/VehicleFamily.h"
#include "game/physics/families/vehicles/VehicleParts.h"
#include "game/physics/multibody/MultibodyInstanceLinks.h"
#include "game/physics/multibody/MultibodySystem.h"

namespace zyn {

namespace vehicle_set_up {

constexpr uint32_t kCollisionSet = 0;
constexpr uint32_t kBikeType = 1;
const Vector3 kUp = {0.0f, 0.0f, 1.0f, 0.0f};
const Vector3 kForward = {0.0f, -1.0f, 0.0f, 0.0f};
// The swept wheels' filter byte: every body.
constexpr uint8_t kEveryBody = 255;

/// The chassis: the instance's rigid body made from its collision, every shape of the
/// vehicle category.
PhysicsBody* MakeChassis(Instance& instance) {
  // An existing rigid body component is reused; otherwise one is created from the object's
  // physical definition. With neither there is no chassis, and the caller gets null.
  RigidbodyComponent* rigid = FindRigidbodyComponent(&instance);
  if (rigid == nullptr) {
    const ObjectComponent* object = GetObjectComponent(&instance);
    const void* physical = object != nullptr ? object->block.Definition(ComponentWord::kPhysical) : nullptr;
    if (physical != nullptr) rigid = CreateRigidbodyComponent(instance, static_cast<const uint8_t*>(physical));
  }
  if (rigid == nullptr) return nullptr;
  MultibodySystem& physics = GetMultibodyClient();
  // Whatever the physics system holds for the instance is taken out first, so that CreateBody
  // starts afresh from the collision set.
  physics.RemoveInstance(instance);
  if (!physics.CreateBody(instance, kCollisionSet, rigid->GetBodyParams(), nullptr, 0.0f)) return nullptr;
  // VehicleContactAllowed recognises a vehicle by this category alone, so a shape missed here
  // would escape its rule.
  for (PhysicsShape* shape = rigid->body->shapes; shape != nullptr; shape = shape->nextOnBody) {
    shape->SetCollisionClass(kVehicleShapeCategory);
  }
  return rigid->body;
}

// The vehicle family's parts: its vehicles from SetUpVehicle, its animations on the family's keyframe
// player (made at birth with the family handler, so an animation's end comes back as
// "evAnimationDone"), its navigation obstacle kept by the owner update, its handlebar on the steering bone's
// controller; the host's other answers are still none.
class GameVehicleParts final : public VehicleHostAnswersNone {
 public:
  std::span<const std::byte> FamilyRecord(Instance& instance) override { return FamilyRecordBytes(instance); }
  Vehicle* CreateVehicle(Instance& instance) override { return SetUpVehicle(instance, FamilyRecordBytes(instance)); }
  /// The per-frame owner update keeps the vehicle's navigation obstacle.
  void UpdateOwner(Instance& instance) override { KeepVehicleObstacle(instance); }
  void EnableAnimation(Instance& instance) override { SetUpObjectAnimation(instance); }
  /// Channel 0 of the family's keyframe player plays the row to its end, or loops it.
  void StartAnimation(Instance& instance, uint8_t animation, bool loop) override {
    FamilyAnimPlayer& player = GetFamilyAnimPlayer();
    player.PlayAnim(instance, 0, animation);
    player.SetChannelMode(instance, 0, loop ? kChannelModeLoop : kChannelModeOnce);
  }
  void ReleaseVehicle(Instance& instance, Vehicle& vehicle) override {
    // The steering controller is found through the family data in the state, so it is let go while
    // that state can still be looked up. Nothing is freed here: Reset only readies the vehicle,
    // and the deletion is left to DestroyVehicle.
    if (const VehicleState* state = FindVehicleState(&instance)) DisableSteeringController(instance, state->data);
    if (auto* own = dynamic_cast<GameVehicle*>(&vehicle)) own->Reset();
  }
  /// The handlebar's turn goes to the steering bone's controller.
  void TurnBone(Instance& instance, int16_t bone, const Euler& angles) override { TurnSteeringBone(instance, bone, angles); }
  void DestroyVehicle(Vehicle* vehicle) override { delete vehicle; }
};

}  // namespace vehicle_set_up

// Looks for the sphere and the marker separately and succeeds only with both. For each, the first
// match wins, so later duplicates of an id are ignored. `out` is written only on success.
bool FindWheelPlace(const CollisionSet& set, const VehicleWheelEntry& entry, const Vector3& centreOfMass,
                    WheelPlace* out) {
  const CollisionPrimRef* sphere = nullptr;
  for (uint32_t i = 0; set.entries != nullptr && i < set.count; ++i) {
    const CollisionPrimRef& primitive = set.entries[i];
    if (primitive.Kind() == kPrimSphere && CollisionPrimRef::GetGroup(primitive) == entry.primitiveId) {
      sphere = &primitive;
      break;
    }
  }
  // The marker is the model's marker primitive of the id, else a marker record added since.
  bool markerFound = false;
  // Zero is a valid height, so `markerFound` and not this value tells whether a marker was met.
  float markerHeight = 0.0f;
  for (uint32_t i = 0; set.entries != nullptr && i < set.count && !markerFound; ++i) {
    const CollisionPrimRef& primitive = set.entries[i];
    if (primitive.Kind() != kPrimMarker || primitive.data.Get() == nullptr || MarkerPrimId(primitive) != entry.markerId)
      continue;
    markerFound = true;
    markerHeight = MarkerPrimPosition(primitive).z;
  }
  // These records are consulted only when no marker primitive matched; a primitive with the same
  // id takes precedence.
  for (uint32_t i = 0; set.markers != nullptr && i < set.markerCount && !markerFound; ++i) {
    if (set.markers[i].id != entry.markerId) continue;
    markerFound = true;
    markerHeight = set.markers[i].position[2];
  }
  if (sphere == nullptr || !markerFound) return false;
  const Vector3 centre = PrimitiveCentre(*sphere);
  // The position is measured from the centre of mass, while the length is a plain difference of
  // two heights in the set's own space. A sphere at (1.2, 0, 0.3) with the centre of mass at (0.2,
  // 0, 0.5) gives (1.0, 0, -0.2), and a marker at height 0.9 gives a length of 0.6.
  out->position = {centre.x - centreOfMass.x, centre.y - centreOfMass.y, centre.z - centreOfMass.z, 0.0f};
  out->lengthA = markerHeight - centre.z;
  out->radius = PrimitiveRadius(*sphere);
  return true;
}

GameVehicle* SetUpVehicle(Instance& instance, std::span<const std::byte> record) {
  using namespace vehicle_set_up;
  VehicleFamilyData family;
  VehicleDriveData drive;
  const char* why = nullptr;
  // Both readers run before the physics is touched, so a refused record leaves the instance's body
  // as it was. The second runs only if the first succeeds, so `why` belongs to the reader that
  // refused.
  if (!ReadVehicleFamilyData(record, &family, &why) || !ReadVehicleDriveData(record, &drive, &why)) {
    Log("vehicle %u: %s", instance.uniqueId, why != nullptr ? why : "no record");
    return nullptr;
  }
  PhysicsBody* chassis = MakeChassis(instance);
  MultibodySystem& physics = GetMultibodyClient();
  if (chassis == nullptr || physics.World() == nullptr) {
    Log("vehicle %u: no chassis body", instance.uniqueId);
    return nullptr;
  }
  GameVehicle* vehicle = nullptr;
  if (family.vehicleType == kBikeType) {
    // The tuning pointer, like the wheel definitions further down, leads into `record` and not
    // into the local `drive`, so the record's bytes must stay in place for as long as the vehicle
    // reads them.
    auto* bike = new Bike(&instance, physics.World(), drive.tuning.Get(), chassis, kUp, kForward);
    bike->animations = {family.seventhAnimation, family.donutAnimation, family.takeoffAnimation, family.slideAnimation};
    vehicle = bike;
  } else {
    vehicle = new GameVehicle(&instance, physics.World(), drive.tuning.Get(), chassis, kUp, kForward);
  }
  // The chassis address goes along as a word so that the ray filter can refuse shapes on the
  // vehicle's own body.
  vehicle->SetContactFilter(&VehicleShapeFilter, reinterpret_cast<uintptr_t>(chassis));
  // VehicleBodyFilter ignores its second argument, hence the 0.
  vehicle->SetSecondContactFilter(&VehicleBodyFilter, 0, kEveryBody);
  const CollisionSet* set = GetMultibodyInstanceLinks().FindCollisionSet(instance, kCollisionSet);
  const Vector3 centreOfMass = FindRigidbodyComponent(&instance)->centreOfMass;
  // A wheel without a place is skipped, not fatal: four entries with the second one unplaced lead
  // to three AddWheel calls, so the order of the calls need not match the entry indexes.
  for (const VehicleWheelEntry& entry : drive.Wheels()) {
    WheelPlace place = {};
    if (set == nullptr || !FindWheelPlace(*set, entry, centreOfMass, &place)) {
      Log("vehicle %u: wheel %u has no sphere or marker %u", instance.uniqueId, entry.primitiveId, entry.markerId);
      continue;
    }
    vehicle->AddWheel(entry.definition.Get(), place.position, place.lengthA, place.radius);
  }
  // Called for plain vehicles as well; the steering code itself turns away other vehicle types.
  EnableSteeringController(instance, family);
  return vehicle;
}

void InstallGameVehicleParts() {
  // The static object is built on the first call and lasts until the program ends, so the slot
  // never outlives what it refers to; a repeated call installs the same object again.
  static vehicle_set_up::GameVehicleParts parts;
  VehiclePartsSlot().Install(parts);
}

}  // namespace zyn
