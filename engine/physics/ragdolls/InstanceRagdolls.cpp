/*
 * Builds the service slot on first use; its fallback is declared first and so outlives it.
 */
#include "engine/physics/ragdolls/InstanceRagdolls.h"

namespace zyn {

ServiceSlot<InstanceRagdolls>& InstanceRagdollsSlot() {
  static LeastInstanceRagdolls least;
  static ServiceSlot<InstanceRagdolls> slot(least);
  return slot;
}

}  // namespace zyn
