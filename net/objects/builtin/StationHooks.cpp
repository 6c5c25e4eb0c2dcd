/*
 * Keeps the process-wide slot for station hooks, filled at first with a do-nothing default.
 */
#include "net/objects/builtin/StationHooks.h"

namespace Corvane {

zyn::ServiceSlot<StationHooks>& StationHooksSlot() {
  static LeastStationHooks least;
  static zyn::ServiceSlot<StationHooks> slot(least);
  return slot;
}

}  // namespace Corvane
