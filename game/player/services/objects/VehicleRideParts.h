#pragma once
// What riding reads and writes of a vehicle instance: its record as the riding conditions
// read it, with what the ride mirror, the side probes and the limb targets read besides
// (lean side, steer scale, probe tuning, the frames its axes turn in, the grip point and its
// object record's attach delay, foot segments and targeting flag), and the writes of the
// attach step (state, flags, detach). The game's parts read the vehicle family's state and
// the game's vehicle; what the vehicle's data does not place yet reads as none.
//
//   zyn::VehicleRideRecord ride;
//   if (zyn::GetVehicleRideParts().Read(*vehicle, &ride) && ride.vehicle.kindOne) ...

#include <cstdint>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"
#include "game/player/services/reads/PlayerVehicleReads.h"

namespace zyn {

class Instance;

/// The vehicle's side-probe tuning: distances along its length and side axes, and the heights
/// of the two probe origins above it.
struct VehicleProbeTuning {
  float front = 0.0f;
  float back = 0.0f;
  float side = 0.0f;
  float upper = 0.0f;
  float lower = 0.0f;
};

struct VehicleRideRecord {
  RiddenVehicleRecord vehicle;  ///< what the riding conditions read
  int32_t leanSide = 0;         ///< 0 none, 1 or 2
  /// values[0] (the steer) over it, negated, is the normalised steer.
  float steerScale = 0.0f;
  Vector3 position = {};
  /// The reference axis and the two frames that turn it into the length and side axes.
  Vector3 referenceAxis = {0.0f, -1.0f, 0.0f, 0.0f};
  Quaternion firstFrame = {0.0f, 0.0f, 0.0f, 1.0f};
  Quaternion secondFrame = {0.0f, 0.0f, 0.0f, 1.0f};
  VehicleProbeTuning probes;
  /// Its probe-permission query (a plain vehicle always allows the probes).
  bool probesAllowed = true;
  Vector3 gripPoint = {};
  // Its object record.
  uint16_t attachDelayMs = 0;
  uint8_t footSegmentKeys[2] = {0xFF, 0xFF};
  bool targetingFlag = false;
  // What the ride blend reads (what the vehicle's data does not place reads 0).
  int32_t kindWord = 0;           ///< its object record's kind word (1: the tagged kind)
  float rideImpulses[2] = {};     ///< the ride impulse values, consumed by the ride blend
  float rideDistance = 0.0f;
  float rideLength = 0.0f;
  float rideSpeed = 0.0f;
  float topSpeed = 0.0f;          ///< the first float of its tuning record
  float recordOffset = 0.0f;      ///< its object record's offset value
  float sideAxisZ = 0.0f;         ///< z of its x axis
  float bodyVelocityZ = 0.0f;     ///< z of its body's linear velocity
};

class VehicleRideParts {
 public:
  virtual ~VehicleRideParts() = default;
  /// The vehicle's record; false (out unchanged) when the instance is no vehicle.
  virtual bool Read(Instance& vehicle, VehicleRideRecord* out) = 0;
  virtual void SetState(Instance& vehicle, int32_t state) = 0;
  virtual void SetFlags(Instance& vehicle, uint32_t flags) = 0;
  /// Its user record's ride value 0 and state byte 4, then the vehicle's own detach.
  virtual void Detach(Instance& vehicle) = 0;
  /// Its selection test (the bike's idle variant).
  virtual bool SelectionEquals(Instance& vehicle, int32_t n) = 0;
  /// The world translation of the vehicle's segment with `key`; false without one.
  virtual bool SegmentTranslation(Instance& vehicle, uint8_t key, Vector3* out) = 0;
  /// Both ride impulse values = 0.
  virtual void ClearRideImpulses(Instance& vehicle) = 0;
  /// The vehicle's own step as its rider's ride step runs it.
  virtual void RiderStep(Instance& vehicle) = 0;
};

/// The game's vehicles: the family-29 state and the vehicle (a bike's lean side, steer scale,
/// idle variant and probe permission) it holds. No probe tuning, grip point, attach delay,
/// foot segment or targeting flag is placed in the vehicle's data yet: they read 0 or none.
class GameVehicleRideParts final : public VehicleRideParts {
 public:
  bool Read(Instance& vehicle, VehicleRideRecord* out) override;
  void SetState(Instance& vehicle, int32_t state) override;
  void SetFlags(Instance& vehicle, uint32_t flags) override;
  void Detach(Instance& vehicle) override;
  bool SelectionEquals(Instance& vehicle, int32_t n) override;
  bool SegmentTranslation(Instance&, uint8_t, Vector3*) override { return false; }
  /// The game's vehicles keep no ride impulses.
  void ClearRideImpulses(Instance&) override {}
  /// The vehicle family's frame step already runs the game vehicle's update: the ride step
  /// adds no second one.
  void RiderStep(Instance&) override {}
};

ServiceSlot<VehicleRideParts>& VehicleRidePartsSlot();
/// The parts in force; never null.
inline VehicleRideParts& GetVehicleRideParts() { return VehicleRidePartsSlot().Get(); }

}  // namespace zyn
