/*
 * Builds the rope parts slot on first use, over a least implementation constructed before it.
 */
#include "game/physics/families/ropes/RopeParts.h"

namespace zyn {

ServiceSlot<RopeParts>& RopePartsSlot() {
  static LeastRopeParts least;
  static ServiceSlot<RopeParts> slot(least);
  return slot;
}

}  // namespace zyn
