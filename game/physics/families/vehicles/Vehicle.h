#pragma once
// A drivable vehicle as the vehicle family sees it: its body, steering, wheels and speed
// readouts, and the reactions, mounting and wrecking the family asks of it. The drive model
// itself belongs to the gameplay layer, which makes its vehicles through VehicleParts; the
// least vehicle has no body, no wheels, stands still and reacts to nothing.
//
//   zyn::Vehicle* vehicle = zyn::VehiclePartsSlot().Get().CreateVehicle(instance);
//   vehicle->Update();  float mph = vehicle->SpeedA();

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
class PhysicsBody;
struct VehicleSurfaceEntry;

class Vehicle {
 public:
  virtual ~Vehicle() = default;
  /// The body the vehicle drives, or null.
  virtual PhysicsBody* Body() = 0;
  /// Steering angle in radians.
  virtual float SteeringAngle() = 0;
  /// The two speed readouts (mph).
  virtual float SpeedA() = 0;
  virtual float SpeedB() = 0;
  virtual uint32_t WheelCount() = 0;
  virtual bool WheelEnabled(uint32_t wheel) = 0;
  /// The speed above which a wheel of a type-1 vehicle counts as fast.
  virtual float WheelThreshold() = 0;
  /// One frame of the drive model.
  virtual void Update() = 0;
  /// A surface entry for the contact surface the vehicle is on.
  virtual void ApplySurface(const VehicleSurfaceEntry& entry, uint32_t value) = 0;
  virtual void RamReaction(int32_t kind, float angle, float excess) = 0;
  virtual void ImpactReaction(uint32_t reaction, float degrees) = 0;
  virtual void CrashReaction(int32_t kind, float degrees) = 0;
  virtual void SetImpactValues(float excess, float heading) = 0;
  virtual void Mount(Instance& rider) = 0;
  virtual void Dismount() = 0;
  /// True when the rider may leave now.
  virtual bool RiderLeaves() = 0;
  virtual void ClearFlags(uint32_t flags) = 0;
  virtual void Wreck() = 0;
  virtual void ForcedMount() = 0;
  virtual void Relocate(const Vector3& displacement) = 0;
  virtual void StartInteraction() = 0;
};

class LeastVehicle final : public Vehicle {
 public:
  PhysicsBody* Body() override { return nullptr; }
  float SteeringAngle() override { return 0.0f; }
  float SpeedA() override { return 0.0f; }
  float SpeedB() override { return 0.0f; }
  uint32_t WheelCount() override { return 0; }
  bool WheelEnabled(uint32_t) override { return false; }
  float WheelThreshold() override { return 0.0f; }
  void Update() override {}
  void ApplySurface(const VehicleSurfaceEntry&, uint32_t) override {}
  void RamReaction(int32_t, float, float) override {}
  void ImpactReaction(uint32_t, float) override {}
  void CrashReaction(int32_t, float) override {}
  void SetImpactValues(float, float) override {}
  void Mount(Instance&) override {}
  void Dismount() override {}
  bool RiderLeaves() override { return false; }
  void ClearFlags(uint32_t) override {}
  void Wreck() override {}
  void ForcedMount() override {}
  void Relocate(const Vector3&) override {}
  void StartInteraction() override {}
};

}  // namespace zyn
