/*
 * Keeps one process-wide slot that starts out pointing at the do-nothing parts.
 */
#include "game/physics/families/rigidbodies/RigidBodyAtomParts.h"

namespace zyn {

ServiceSlot<RigidBodyAtomParts>& RigidBodyAtomPartsSlot() {
  static LeastRigidBodyAtomParts least;
  static ServiceSlot<RigidBodyAtomParts> slot(least);
  return slot;
}

}  // namespace zyn
