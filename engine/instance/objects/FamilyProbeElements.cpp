/*
 * Holds the probe service's slot, which starts with the answer "no probe".
 */
#include "engine/instance/objects/FamilyProbeElements.h"

namespace zyn {

ServiceSlot<FamilyProbeElements>& FamilyProbeElementsSlot() {
  static LeastFamilyProbeElements least;
  static ServiceSlot<FamilyProbeElements> slot(least);
  return slot;
}

}  // namespace zyn
