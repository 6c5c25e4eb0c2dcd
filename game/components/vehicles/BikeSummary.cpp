/*
 * Walks the used instances and adds up the bikes among them and their touching wheels.
 */
#include "game/components/vehicles/BikeSummary.h"

#include "engine/instance/InstanceArray.h"
#include "game/components/vehicles/Bike.h"
#include "game/physics/families/vehicles/VehicleFamily.h"

namespace zyn {

BikeSummary SummariseBikes() {
  BikeSummary summary;
  for (Instance& instance : UsedInstances()) {
    const VehicleState* state = FindVehicleState(&instance);
    // The cast gives null for other kinds of vehicle and for a null vehicle, so both are skipped.
    const auto* bike = state != nullptr ? dynamic_cast<const Bike*>(state->vehicle) : nullptr;
    if (bike == nullptr) continue;
    ++summary.bikes;
    // The cap keeps the index inside the wheel array.
    for (int32_t i = 0; i < bike->wheelCount && i < static_cast<int32_t>(GameVehicle::kMaxWheels); ++i) {
      if (bike->wheels[i].touching != 0) ++summary.wheelsTouching;
    }
    summary.state = bike->state;
  }
  return summary;
}

}  // namespace zyn
