/*
 * Holds the one match services slot, built on first use over the least services.
 */
#include "game/net/session/machine/NetMatchServices.h"

namespace zyn {

ServiceSlot<NetMatchServices>& NetMatchServicesSlot() {
  static LeastNetMatchServices least;
  static ServiceSlot<NetMatchServices> slot(least);
  return slot;
}

}  // namespace zyn
