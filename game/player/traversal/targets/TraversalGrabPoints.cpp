/*
 * Creates the shared slot on first call, with the least answers built before it.
 */
#include "game/player/traversal/targets/TraversalGrabPoints.h"

namespace zyn {

ServiceSlot<TraversalGrabPoints>& TraversalGrabPointsSlot() {
  static LeastTraversalGrabPoints least;
  static ServiceSlot<TraversalGrabPoints> slot(least);
  return slot;
}

}  // namespace zyn
