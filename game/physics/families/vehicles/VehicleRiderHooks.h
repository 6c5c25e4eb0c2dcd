#pragma once
// What the vehicle family hands the player layer: the rider's attach when a vehicle is
// mounted (a second mount by the same player gets her off), and the vehicle's per-frame step
// that places a called vehicle in front of her. The family also keeps the placement flag it
// raises when a vehicle should be placed for the player. The least hooks do nothing.
//
//   zyn::VehicleRiderHooksSlot().Get().Attach(vehicle, *rider);   // the family's mount message
//   zyn::VehiclePlacementFlag() = 1;                               // place this vehicle for her

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class VehicleRiderHooks {
 public:
  virtual ~VehicleRiderHooks() = default;
  /// The vehicle's mount message named `rider`.
  virtual void Attach(Instance& vehicle, Instance& rider) = 0;
  /// The vehicle's per-frame step.
  virtual void Step(Instance& vehicle) = 0;
};

class LeastVehicleRiderHooks final : public VehicleRiderHooks {
 public:
  void Attach(Instance&, Instance&) override {}
  void Step(Instance&) override {}
};

ServiceSlot<VehicleRiderHooks>& VehicleRiderHooksSlot();

/// Raised when a vehicle should be placed in front of the player; the player layer clears it.
uint8_t& VehiclePlacementFlag();

}  // namespace zyn
