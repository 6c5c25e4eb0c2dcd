#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/LeastPhysicsWorld.h"

namespace zyn {

ServiceSlot<PhysicsWorld>& PhysicsWorldSlot() {
  static LeastPhysicsWorld least;
  static ServiceSlot<PhysicsWorld> slot(least);
  return slot;
}

PhysicsWorld& GetPhysicsWorld() { return PhysicsWorldSlot().Get(); }

}  // namespace zyn
