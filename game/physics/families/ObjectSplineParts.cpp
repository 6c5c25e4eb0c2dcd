/*
 * Holds the one shared slot for spline parts, starting with the least ones.
 */
#include "game/physics/families/ObjectSplineParts.h"

namespace zyn {

ServiceSlot<ObjectSplineParts>& ObjectSplinePartsSlot() {
  static LeastObjectSplineParts least;
  static ServiceSlot<ObjectSplineParts> slot(least);
  return slot;
}

}  // namespace zyn
