/*
 * Holds the one shared slot for rope parts.
 */
#include "game/physics/families/RopeParts.h"

namespace zyn {

ServiceSlot<RopeParts>& RopePartsSlot() {
  static LeastRopeParts least;
  static ServiceSlot<RopeParts> slot(least);
  return slot;
}

}  // namespace zyn
