/*
 * Reads and changes a ridden vehicle through the VehicleState found on its instance. Read gathers
 * one record from that state, the instance's position and, where the vehicle object is a
 * GameVehicle, that object's values, some of which a Bike replaces. The two setters and the
 * idle-variant test go through the same checked cast, so they do nothing or answer false on other
 * vehicles, while Detach needs the state alone.
 */
#include "game/player/services/objects/VehicleRideParts.h"

#include "engine/instance/Instance.h"
#include "engine/physics/PhysicsBody.h"
#include "game/components/vehicles/Bike.h"
#include "game/components/vehicles/BikeTuning.h"
#include "game/components/vehicles/GameVehicle.h"
#include "game/physics/families/vehicles/VehicleFamily.h"

namespace zyn {

namespace vehicle_ride_parts {

/// The kind word of the vehicles that carry the full vehicle record.
constexpr uint32_t kTaggedKind = 1;
/// The state byte the detach leaves in the family's record.
constexpr uint8_t kDetachedStateByte = 4;
/// The side axis is the length axis turned a quarter towards her right, about the vehicle's up.
constexpr float kQuarterTurnToRight = -1.5707964f;

// Null for an instance without vehicle state, without a vehicle object (dynamic_cast of null gives
// null) or with another vehicle class, so callers test one pointer.
GameVehicle* GameVehicleOf(Instance& instance) {
  VehicleState* state = FindVehicleState(&instance);
  return state != nullptr ? dynamic_cast<GameVehicle*>(state->vehicle) : nullptr;
}

}  // namespace vehicle_ride_parts

bool GameVehicleRideParts::Read(Instance& instance, VehicleRideRecord* out) {
  const VehicleState* state = FindVehicleState(&instance);
  if (state == nullptr) return false;
  // Filled locally and copied at the end, so a false return leaves the caller's record untouched.
  VehicleRideRecord r;
  r.vehicle.kindOne = state->data.vehicleType == vehicle_ride_parts::kTaggedKind;
  r.kindWord = static_cast<int32_t>(state->data.vehicleType);
  r.position = instance.position;
  if (GameVehicle* vehicle = vehicle_ride_parts::GameVehicleOf(instance)) {
    r.vehicle.state = vehicle->state;
    r.vehicle.flags = vehicle->flags;
    r.vehicle.mode = vehicle->wheelWords[0];
    r.vehicle.values[0] = vehicle->SteeringAngle();
    r.vehicle.values[1] = vehicle->SpeedB();
    r.vehicle.values[2] = vehicle->SpeedA();
    r.steerScale = vehicle->driveValues[1];
    if (vehicle->tuning != nullptr) r.vehicle.value3Limit = TuningValue(*vehicle->tuning, bike_tuning::kTopSpeed);
    r.rideSpeed = r.vehicle.values[2];
    r.topSpeed = r.vehicle.value3Limit;
    if (const PhysicsBody* body = vehicle->Body()) r.bodyVelocityZ = body->linearVelocity.z;
    r.referenceAxis = vehicle->forwardAxis;
    if (vehicle->chassis != nullptr) {
      r.firstFrame = vehicle->chassis->orientation;
      const Quaternion quarter = Quaternion::FromAxisAngle(vehicle->upAxis, vehicle_ride_parts::kQuarterTurnToRight);
      QuaternionMultiply(&r.secondFrame, r.firstFrame, quarter);
      // An unrotated chassis gives 0; one whose x axis points along z gives 1.
      r.sideAxisZ = QuaternionRotate(r.firstFrame, {1.0f, 0.0f, 0.0f, 0.0f}).z;
    }
    // Must follow the general reads because it overwrites them: the steer scale and both speed
    // limits give way to the Bike's own, while values[3] is filled here alone.
    if (const Bike* bike = dynamic_cast<const Bike*>(vehicle)) {
      r.vehicle.values[3] = bike->roundedSpeed;
      r.vehicle.value3Limit = bike->T(bike_tuning::kTopSpeed);
      r.topSpeed = r.vehicle.value3Limit;
      r.steerScale = bike->maxSteeringAngle;
      r.leanSide = bike->manoeuvreSide;
      r.probesAllowed = bike->IsReady();
    }
  }
  *out = r;
  return true;
}

void GameVehicleRideParts::SetState(Instance& instance, int32_t state) {
  if (GameVehicle* vehicle = vehicle_ride_parts::GameVehicleOf(instance)) vehicle->state = state;
}

void GameVehicleRideParts::SetFlags(Instance& instance, uint32_t flags) {
  if (GameVehicle* vehicle = vehicle_ride_parts::GameVehicleOf(instance)) vehicle->flags = flags;
}

void GameVehicleRideParts::Detach(Instance& instance) {
  VehicleState* state = FindVehicleState(&instance);
  if (state == nullptr) return;
  // Both fields change even when there is no vehicle object; Dismount runs last, with them already
  // set.
  state->mounted = 0;
  state->vehicleMode = vehicle_ride_parts::kDetachedStateByte;
  if (state->vehicle != nullptr) state->vehicle->Dismount();
}

bool GameVehicleRideParts::SelectionEquals(Instance& instance, int32_t n) {
  const Bike* bike = dynamic_cast<const Bike*>(vehicle_ride_parts::GameVehicleOf(instance));
  return bike != nullptr && bike->IsIdleVariant(n);
}

ServiceSlot<VehicleRideParts>& VehicleRidePartsSlot() {
  // Declared before the slot, which is built from it: static destruction runs in reverse, so it
  // outlives the slot.
  static GameVehicleRideParts game;
  static ServiceSlot<VehicleRideParts> slot(game, ServiceDefault::kReal);
  return slot;
}

}  // namespace zyn
