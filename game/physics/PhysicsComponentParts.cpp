/*
 * Builds the physics component parts' slot on first use, with a NoPhysicsComponentParts as its
 * default.
 */
#include "game/physics/PhysicsComponentParts.h"

namespace zyn {

ServiceSlot<PhysicsComponentParts>& PhysicsComponentPartsSlot() {
  static NoPhysicsComponentParts least;
  static ServiceSlot<PhysicsComponentParts> slot(least);
  return slot;
}

}  // namespace zyn
