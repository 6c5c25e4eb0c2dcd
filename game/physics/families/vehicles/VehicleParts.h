#pragma once
// What the vehicle family needs of the gameplay layer: making and releasing its Vehicle, the
// owner that spawned it and the owner's rider and vehicle slots, animations, health damage,
// the damage message of a ram, and a few readings of the instance (contact surface, drawable
// flag, bones). The least parts make a least vehicle, find no owner, play no animation and
// damage nothing.
//
//   zyn::VehicleParts& parts = zyn::VehiclePartsSlot().Get();
//   zyn::Vehicle* vehicle = parts.CreateVehicle(bike);

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class Vehicle;

/// The owner's user data: its rider and the vehicle slots the family keeps up to date.
struct VehicleOwnerSlots {
  Instance* rider = nullptr;
  Instance* mountedVehicle = nullptr;
  Instance* spawnedVehicle = nullptr;
};

class VehicleParts {
 public:
  virtual ~VehicleParts() = default;
  /// The object's data record up to the end of the data that holds it.
  virtual std::span<const std::byte> FamilyRecord(Instance& instance) = 0;
  virtual Vehicle* CreateVehicle(Instance& instance) = 0;
  /// The family's vehicle release (before the vehicle is destroyed).
  virtual void ReleaseVehicle(Instance& instance, Vehicle& vehicle) = 0;
  virtual void DestroyVehicle(Vehicle* vehicle) = 0;
  /// The instance that spawned the vehicle when its object data has flag 8, else null.
  virtual Instance* Owner(Instance& vehicle) = 0;
  /// The owner's slots, or null.
  virtual VehicleOwnerSlots* OwnerSlots(Instance& owner) = 0;
  /// The layered animation player on, channels 0 .. model count - 1, the family's callback.
  virtual void EnableAnimation(Instance& instance) = 0;
  virtual void StartAnimation(Instance& instance, uint8_t id, bool loop) = 0;
  virtual void SetAnimationMode(Instance& instance, uint32_t mode) = 0;
  /// The goto-state of the owner and the vehicle (evActionGotoState's data).
  virtual void GotoState(Instance* owner, Instance& vehicle, const void* data) = 0;
  /// The animation-instance switch with the message's four words.
  virtual void SwitchAnimationInstance(Instance& instance, const uint32_t (&words)[4]) = 0;
  /// The host-animation player (evActionPlayHostAnimation's data).
  virtual void PlayHostAnimation(Instance& instance, const void* data) = 0;
  /// The owner update, the bump operation and the state's transform refresh.
  virtual void UpdateOwner(Instance& instance) = 0;
  virtual void Bump(Instance& instance) = 0;
  virtual void RefreshTransforms(Instance& instance) = 0;
  /// Gives the amount to the instance's health component as damage of the kind; false
  /// without one.
  virtual bool DamageHealth(Instance& instance, float amount, uint32_t kind) = 0;
  /// The collide component's last contact surface word (0 without one).
  virtual uintptr_t ContactSurface(Instance& instance) = 0;
  /// The instance drawable's flag 4.
  virtual bool DrawableFlag4(Instance& instance) = 0;
  /// The z row of a bone's rest matrix; false without the bone.
  virtual bool BoneRestZ(Instance& instance, int16_t bone, Vector3* row) = 0;
  /// Hands Euler angles to bone controller 14 of the bone.
  virtual void TurnBone(Instance& instance, int16_t bone, const Euler& angles) = 0;
};

/// The answers of the vehicle's host while the host layers are not built: no owner, no
/// animation, no damage, no readings. The least parts and the game's vehicle parts share them.
class VehicleHostAnswersNone : public VehicleParts {
 public:
  Instance* Owner(Instance&) override { return nullptr; }
  VehicleOwnerSlots* OwnerSlots(Instance&) override { return nullptr; }
  void EnableAnimation(Instance&) override {}
  void StartAnimation(Instance&, uint8_t, bool) override {}
  void SetAnimationMode(Instance&, uint32_t) override {}
  void GotoState(Instance*, Instance&, const void*) override {}
  void SwitchAnimationInstance(Instance&, const uint32_t (&)[4]) override {}
  void PlayHostAnimation(Instance&, const void*) override {}
  void UpdateOwner(Instance&) override {}
  void Bump(Instance&) override {}
  void RefreshTransforms(Instance&) override {}
  bool DamageHealth(Instance&, float, uint32_t) override { return false; }
  uintptr_t ContactSurface(Instance&) override { return 0; }
  bool DrawableFlag4(Instance&) override { return false; }
  bool BoneRestZ(Instance&, int16_t, Vector3*) override { return false; }
  void TurnBone(Instance&, int16_t, const Euler&) override {}
};

class LeastVehicleParts final : public VehicleHostAnswersNone {
 public:
  std::span<const std::byte> FamilyRecord(Instance& instance) override;
  Vehicle* CreateVehicle(Instance& instance) override;
  void ReleaseVehicle(Instance&, Vehicle&) override {}
  void DestroyVehicle(Vehicle* vehicle) override;
};

ServiceSlot<VehicleParts>& VehiclePartsSlot();

}  // namespace zyn
