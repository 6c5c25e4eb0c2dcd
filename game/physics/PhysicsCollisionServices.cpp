/*
 * Installs the collision layer's body and entry-instance answers.
 */
#include "game/physics/PhysicsCollisionServices.h"

#include "game/physics/GameCollideBodies.h"
#include "game/physics/GameEntryInstances.h"

namespace zyn {

void InstallPhysicsCollisionServices() {
  // Static, so both objects outlive this call and a repeated call installs the same ones.
  static GameCollideBodies bodies;
  static GameEntryInstances entries;
  CollideBodiesSlot().Install(bodies);
  EntryInstancesSlot().Install(entries);
}

}  // namespace zyn
