/*
 * Hands out the navigation service slot, with the do-nothing implementation as its starting
 * service.
 */
#include "engine/world/units/UnitNavigationElements.h"

namespace zyn {

ServiceSlot<UnitNavigationElements>& UnitNavigationElementsSlot() {
  static LeastUnitNavigationElements least;
  static ServiceSlot<UnitNavigationElements> slot(least);
  return slot;
}

}  // namespace zyn
