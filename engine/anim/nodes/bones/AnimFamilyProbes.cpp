/*
 * Holds the family-probe slot, which starts with the service that runs nothing.
 */
#include "engine/anim/nodes/bones/AnimFamilyProbes.h"

namespace zyn {

ServiceSlot<AnimFamilyProbes>& AnimFamilyProbesSlot() {
  static NoAnimFamilyProbes none;
  static ServiceSlot<AnimFamilyProbes> slot(none);
  return slot;
}

}  // namespace zyn
