#pragma once
// The physics model of a driven object: a chassis body held upright by a cone joint, up to
// four wheels from the object's wheel definitions, the tuning record, an aerodynamic force
// and impact accumulators by direction. The vehicle family drives it through the Vehicle
// interface; a bike builds its drive model on it. The base itself does nothing per frame.
//
//   zyn::GameVehicle car(instance, world, tuning, chassis, {0, 0, 1}, {0, -1, 0});
//   car.AddWheel(&frontLeft, marker, lengthA, radius);
//   car.AccumulateImpact(1.0f, contactDegrees);
//   zyn::Vector3 aero;  car.GetAeroForce(&aero);

#include <cstdint>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "game/components/vehicles/VehicleData.h"
#include "game/physics/families/vehicles/Vehicle.h"

namespace zyn {

class Instance;
class PhysicsBody;
class PhysicsJoint;
class PhysicsShape;
class PhysicsWorld;

/// One wheel's state; the bike's wheel pass fills it each frame.
struct VehicleWheel {
  Vector3 position;          ///< body-local, from the wheel marker
  Quaternion orientation;
  Vector3 contactPoint;      ///< world
  Vector3 previousContactPoint;
  Vector3 contactNormal;
  PhysicsJoint* contactJoint;
  PhysicsBody* contactBody;
  uint32_t contactWords[2];
  float lengthA;
  float radius;
  float angularSpeed;        ///< radians per second of the ground speed under it
  float spinPhase;           ///< radians
  float spinSpeed;           ///< radians per frame
  float suspensionLength;
  float suspensionLoad;
  float verticalSpeed;
  uint32_t word;
  float lateralSpeed;
  float holdTimer;           ///< frames
  uint8_t touching;
};

/// Decides whether a wheel may stop at a shape: (shape met, argument) -> keep.
using VehicleContactFilter = bool (*)(const PhysicsShape* contact, uintptr_t argument);

class GameVehicle : public Vehicle {
 public:
  static constexpr uint32_t kMaxWheels = 4;
  /// States; a bike adds more.
  static constexpr int32_t kIdle = 0;
  static constexpr int32_t kReset = 1;
  static constexpr int32_t kMounted = 3;
  /// Bits of `flags`.
  static constexpr uint32_t kClearedOnMount = 0x100;
  static constexpr uint32_t kModeFlag = 0x200;
  /// Bit of a physics joint's flags that marks it active (passive when clear).
  static constexpr uint32_t kJointActiveFlag = 0x1;

  /// Up and forward are body-local; side = forward x up. The upright joint allows the
  /// tuning's maximum tilt.
  GameVehicle(Instance* owner, PhysicsWorld* world, const VehicleTuning* tuning, PhysicsBody* chassis,
              const Vector3& up, const Vector3& forward);
  /// Frees the upright joint and the wheels' contact joints.
  ~GameVehicle() override;
  GameVehicle(const GameVehicle&) = delete;
  GameVehicle& operator=(const GameVehicle&) = delete;

  // The vehicle's own operations (a bike overrides them).
  virtual void OnStateChanged(int32_t) {}
  /// State mounted, flag 0x100 cleared, the driver kept.
  virtual void MountDriver(Instance* driver);
  /// State idle, no driver.
  virtual void DismountDriver();
  /// Drops every joint and the driver; state reset.
  virtual void Reset();
  virtual void ToggleModeFlag() { flags ^= kModeFlag; }
  virtual bool GetModeFlag() const { return (flags & kModeFlag) != 0; }
  virtual bool IsReady() const { return true; }
  virtual float GetGripScale() const { return 1.0f; }
  virtual void OnContactValue(const void*) {}
  virtual float GetLongitudinalGrip(const WheelDefinition& wheel) const { return wheel.longitudinalGrip; }
  virtual float GetLateralGrip(const WheelDefinition& wheel) const { return wheel.lateralGrip; }

  void SetContactFilter(VehicleContactFilter filter, uintptr_t argument);
  void SetSecondContactFilter(VehicleContactFilter filter, uintptr_t value, uint8_t byte);
  /// Adds a wheel at the body-local position, resting at its suspension length below it;
  /// false (nothing added) once four wheels are there or without a definition.
  bool AddWheel(const WheelDefinition* definition, const Vector3& position, float lengthA, float radius);
  /// The aerodynamic force for the chassis velocity v: lift along the up axis growing with
  /// |v|^2 and drag against v growing with |v| v.
  void GetAeroForce(Vector3* out) const;
  /// Adds the amount to each direction whose band holds the angle (degrees; the bands
  /// overlap), each capped at 1.
  void AccumulateImpact(float amount, float degrees);

  // Vehicle (the vehicle family's view).
  PhysicsBody* Body() override { return chassis; }
  float SteeringAngle() override { return 0.0f; }
  float SpeedA() override { return 0.0f; }
  float SpeedB() override { return 0.0f; }
  uint32_t WheelCount() override { return static_cast<uint32_t>(wheelCount); }
  bool WheelEnabled(uint32_t wheel) override;
  float WheelThreshold() override { return 0.0f; }
  void Update() override {}
  void ApplySurface(const VehicleSurfaceEntry&, uint32_t) override {}
  void RamReaction(int32_t, float, float) override {}
  void ImpactReaction(uint32_t, float) override {}
  void CrashReaction(int32_t, float) override {}
  void SetImpactValues(float, float) override {}
  void Mount(Instance& rider) override { MountDriver(&rider); }
  void Dismount() override { DismountDriver(); }
  bool RiderLeaves() override { return true; }
  void ClearFlags(uint32_t bits) override { flags &= ~bits; }
  void Wreck() override {}
  void ForcedMount() override {}
  void Relocate(const Vector3&) override {}
  void StartInteraction() override {}

  Instance* owner;
  Instance* driver = nullptr;
  Vector3 upAxis;
  Vector3 forwardAxis;
  Vector3 sideAxis;
  PhysicsWorld* world;
  PhysicsBody* chassis;
  const VehicleTuning* tuning;
  float frontalArea = 0.0f;
  PhysicsJoint* uprightJoint = nullptr;
  const WheelDefinition* wheelDefinitions[kMaxWheels] = {};
  const WheelDefinition* blendSources[kMaxWheels] = {};
  const WheelDefinition* blendTargets[kMaxWheels] = {};
  VehicleWheel wheels[kMaxWheels] = {};
  int32_t wheelCount = 0;
  int32_t wheelWords[2] = {};
  float driveValues[6] = {};
  float copiedValue = 0.0f;
  int32_t state = kIdle;
  VehicleContactFilter contactFilter = nullptr;
  uintptr_t contactFilterArgument = 0;
  VehicleContactFilter secondContactFilter = nullptr;
  uintptr_t secondFilterValue = 0;
  uint8_t secondFilterByte = 255;
  float halfLength = 0.0f;
  float halfWidth = 0.0f;
  float halfHeight = 0.0f;
  float frameSums[9] = {};
  float impactFront = 0.0f;
  float impactRight = 0.0f;
  float impactBack = 0.0f;
  float impactLeft = 0.0f;
  uint32_t flags = 0;

 private:
  void FreeJoints();
  void MeasureChassis();
};

}  // namespace zyn
