/*
 * Holds the parts slot, built on first use around the parts that answer none.
 */
#include "game/physics/components/PhysicsComponentParts.h"

namespace zyn {

ServiceSlot<PhysicsComponentParts>& PhysicsComponentPartsSlot() {
  static NoPhysicsComponentParts least;
  static ServiceSlot<PhysicsComponentParts> slot(least);
  return slot;
}

}  // namespace zyn
