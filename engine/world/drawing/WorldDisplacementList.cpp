/*
 * Holds the displacement list's service slot, built on first use with the fallback that discards
 * pairs.
 */
#include "engine/world/drawing/WorldDisplacementList.h"

namespace zyn {

ServiceSlot<WorldDisplacementList>& WorldDisplacementListSlot() {
  static LeastWorldDisplacementList least;
  static ServiceSlot<WorldDisplacementList> slot(least);
  return slot;
}

}  // namespace zyn
