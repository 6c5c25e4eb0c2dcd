/*
 * Holds the replaceable mover service, which starts out as the least implementation.
 */
#include "engine/instance/lifecycle/MoverAttachPoints.h"

namespace zyn {

ServiceSlot<MoverAttachPoints>& MoverAttachPointsSlot() {
  static LeastMoverAttachPoints least;
  static ServiceSlot<MoverAttachPoints> slot(least);
  return slot;
}

}  // namespace zyn
