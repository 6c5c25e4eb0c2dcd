/*
 * Hands out the shared grab-point service slot, constructed with the least implementation.
 */
#include "game/player/traversal/TraversalGrabPoints.h"

namespace zyn {

ServiceSlot<TraversalGrabPoints>& TraversalGrabPointsSlot() {
  static LeastTraversalGrabPoints least;
  static ServiceSlot<TraversalGrabPoints> slot(least);
  return slot;
}

}  // namespace zyn
