#pragma once
// Object family 29: the drivable vehicles. The family wraps each placement's Vehicle (made by
// the gameplay layer through VehicleParts): its modes from parked to ridden, wrecked or
// frozen, the rider mounting and leaving, rams into characters, crashes and side impacts on
// contacts, the handlebar, and the family's messages and queries.
//
//   zyn::RegisterVehicleFamily();                     // instance system set-up
//   // birth: Init; each frame: Process; contacts arrive as messages after the physics step

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/physics/FamilyState.h"
#include "game/physics/families/reactions/DamageFamilyQuery.h"
#include "game/physics/families/NavResourceReferences.h"
#include "game/physics/families/vehicles/VehicleRecords.h"

namespace zyn {

class Instance;
class PhysicsBody;
class Vehicle;
struct ContactPoint;

/// The vehicle's modes.
enum VehicleMode : uint8_t {
  kVehicleWrecked = 0,
  kVehicleEntering = 1,
  kVehicleLeaving = 2,
  kVehicleParked = 3,
  kVehicleRidden = 4,
  kVehicleSixth = 6,
  kVehicleSeventh = 7,
  kVehiclePuppet = 10,
  kVehicleMode13 = 13,
  kVehicleMode14 = 14,
};

class VehicleState : public FamilyState {
 public:
  static constexpr uint32_t kInitialFlags = 0x1001;
  /// Set when an animation id of 255 was asked for: the next process step sends evAnimationDone.
  static constexpr uint32_t kAnimationDoneRequest = 0x100000;

  /// Releases and destroys a vehicle still held, and drops a navigation reference still held.
  ~VehicleState() override;

  Vehicle* vehicle = nullptr;
  PhysicsBody* physicsHandle = nullptr;  ///< a body of the multibody client, destroyed at teardown
  uint32_t handleWord = 0;
  float steeringDegrees = 0.0f;
  uint8_t mounted = 0;
  uint8_t locked = 0;
  uint8_t engagementDir = 0;
  uint8_t vehicleMode = kVehicleParked;
  uint8_t fastWheels = 255;  ///< bit i: wheel i (of the first eight) enabled and the body fast
  uintptr_t lastContactSurface = 0;
  LastDamageRecord lastDamage;
  uint8_t visiblePulse = 0;
  VehicleFamilyData data{};  ///< a copy of the object's checked record
  NavResourceReference navReference;  ///< the navigation obstacle, released at teardown when held
  uint8_t noObstacle = 0;             ///< set: the vehicle offers navigation no obstacle
};

/// The vehicle family's state of an instance, or null.
VehicleState* FindVehicleState(const Instance* instance);

namespace VehicleFamily {
/// Birth makes the state and the vehicle, parked; teardown clears the owner's slots and
/// releases the vehicle and its body.
void Init(Instance* instance, void* frameTiming);
/// Nothing in puppet mode; else animation, owner, wheels, contact surface and the pulse.
void Process(Instance* instance, void* frameTiming);
uintptr_t Query(Instance* instance, uint32_t queryId);
void HandleMessage(Instance* instance, uint32_t messageId, const void* data);
/// A character struck by the vehicle takes damage by the speed excess.
void RamCharacter(Instance& instance, const ContactPoint& contact);
/// Side contacts: a crash above the crash speed, else damage and the contacts moved in.
void OnContacts(Instance& instance, ContactPoint* contacts, uint32_t count);
/// Turns the handlebar bone by the steering angle about the axis bone's z axis.
void SteerHandlebar(Instance& instance);
}  // namespace VehicleFamily

/// Registers family 29 with the routines above.
void RegisterVehicleFamily();

}  // namespace zyn
