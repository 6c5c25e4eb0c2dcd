/*
 * Holds the one shared slot for rope sweep parts.
 */
#include "game/physics/families/RopeSweepParts.h"

namespace zyn {

ServiceSlot<RopeSweepParts>& RopeSweepPartsSlot() {
  static LeastRopeSweepParts least;
  static ServiceSlot<RopeSweepParts> slot(least);
  return slot;
}

}  // namespace zyn
