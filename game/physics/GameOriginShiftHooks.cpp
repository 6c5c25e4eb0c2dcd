/*
 * Moves the multibody client's physics world by the origin's offset, or does nothing while World()
 * is null.
 */
#include "game/physics/GameOriginShiftHooks.h"

#include "engine/physics/PhysicsWorld.h"
#include "game/physics/multibody/MultibodySystem.h"

namespace zyn {

void GameOriginShiftHooks::ShiftCollisionWorld(const Vector3& offset) {
  if (PhysicsWorld* world = GetMultibodyClient().World()) world->ShiftOrigin(offset);
}

}  // namespace zyn
