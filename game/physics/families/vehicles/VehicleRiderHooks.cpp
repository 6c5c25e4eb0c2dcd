/*
 * Holds two function statics: the rider hooks slot, built on the do-nothing hooks, and the
 * placement flag, initially 0.
 */
#include "game/physics/families/vehicles/VehicleRiderHooks.h"

namespace zyn {

ServiceSlot<VehicleRiderHooks>& VehicleRiderHooksSlot() {
  static LeastVehicleRiderHooks least;
  static ServiceSlot<VehicleRiderHooks> slot(least);
  return slot;
}

uint8_t& VehiclePlacementFlag() {
  static uint8_t flag = 0;
  return flag;
}

}  // namespace zyn
