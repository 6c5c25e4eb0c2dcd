/*
 * Hands every caller one shared slot, initialised with `least`.
 */
#include "game/actiongraph/nodes/npc/FamilyProbeElements.h"

namespace zyn::nodes {

ServiceSlot<FamilyProbeElements>& FamilyProbeElementsSlot() {
  // Declared first so that it outlives the slot.
  static LeastFamilyProbeElements least;
  static ServiceSlot<FamilyProbeElements> slot(least);
  return slot;
}

}  // namespace zyn::nodes
