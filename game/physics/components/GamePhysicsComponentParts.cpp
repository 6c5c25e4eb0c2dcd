/*
 * Forwards marker queries to the collision component's lookup and returns its result unchanged.
 */
#include "game/physics/components/GamePhysicsComponentParts.h"

#include "engine/collision/components/InstanceMarkers.h"

namespace zyn {

bool GamePhysicsComponentParts::ModelMarker(Instance& instance, uint32_t model, uint32_t marker, Matrix* local) {
  return ModelMarkerMatrix(&instance, model, marker, local);
}

}  // namespace zyn
