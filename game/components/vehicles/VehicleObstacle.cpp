/*
 * Keeps at most one navigation box per vehicle, tracked by `navReference` in its state: a valid
 * reference blocks a second creation, and releasing goes through that same reference.
 */
#include "game/components/vehicles/VehicleObstacle.h"

#include <cmath>

#include "engine/instance/Instance.h"
#include "game/components/vehicles/GameVehicle.h"
#include "game/physics/families/NavResourceReferences.h"
#include "game/physics/families/vehicles/VehicleFamily.h"

namespace zyn {

void KeepVehicleObstacle(Instance& instance) {
  VehicleState* state = FindVehicleState(&instance);
  const auto* vehicle = state != nullptr ? dynamic_cast<GameVehicle*>(state->vehicle) : nullptr;
  if (vehicle == nullptr) return;
  if (state->noObstacle != 0) {
    ReleaseVehicleObstacle(*state);
    return;
  }
  // The speed is taken by magnitude, so -0.5 counts as standing and -3 does not; the negated
  // comparison also turns a NaN speed away.
  if (state->navReference.IsValid() || !(std::fabs(state->vehicle->SpeedA()) < kVehicleObstacleSpeed)) return;
  const Vector3 halfExtents = {vehicle->halfLength, vehicle->halfWidth, vehicle->halfHeight, 0.0f};
  state->navReference = NavResourceReferencesSlot().Get().CreateBoxObstacle(
      instance.position, instance.GetRotationQuaternion(), halfExtents, kVehicleObstacleParameter);
}

void ReleaseVehicleObstacle(VehicleState& state) { ReleaseNavResourceReference(state.navReference); }

}  // namespace zyn
