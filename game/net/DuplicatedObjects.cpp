/*
 * Builds the slot on first use, after the least object it refers to.
 */
#include "game/net/DuplicatedObjects.h"

namespace zyn {

ServiceSlot<DuplicatedObjects>& DuplicatedObjectsSlot() {
  static LeastDuplicatedObjects least;
  static ServiceSlot<DuplicatedObjects> slot(least);
  return slot;
}

}  // namespace zyn
