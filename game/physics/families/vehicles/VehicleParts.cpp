/*
 * Supplies the fallback vehicle parts: VehiclePartsSlot builds its slot on a static
 * LeastVehicleParts, declared first because the slot takes it, and DestroyVehicle deletes what
 * CreateVehicle made with new.
 */
#include "game/physics/families/vehicles/VehicleParts.h"

#include "game/physics/families/FamilyRecordBytes.h"
#include "game/physics/families/vehicles/Vehicle.h"

namespace zyn {

std::span<const std::byte> LeastVehicleParts::FamilyRecord(Instance& instance) { return FamilyRecordBytes(instance); }

Vehicle* LeastVehicleParts::CreateVehicle(Instance&) { return new LeastVehicle(); }

void LeastVehicleParts::DestroyVehicle(Vehicle* vehicle) { delete vehicle; }

ServiceSlot<VehicleParts>& VehiclePartsSlot() {
  static LeastVehicleParts least;
  static ServiceSlot<VehicleParts> slot(least);
  return slot;
}

}  // namespace zyn
