/*
 * Keeps one shared slot, built on first call over the do-nothing parts.
 */
#include "game/physics/families/thrown/ThrownObjectParts.h"

namespace zyn {

ServiceSlot<ThrownObjectParts>& ThrownObjectPartsSlot() {
  static LeastThrownObjectParts least;
  static ServiceSlot<ThrownObjectParts> slot(least);
  return slot;
}

}  // namespace zyn
