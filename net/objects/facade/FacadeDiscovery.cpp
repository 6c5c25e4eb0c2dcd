/*
 * Gives the slot a do-nothing default, built first because the slot needs it.
 */
#include "net/objects/facade/FacadeDiscovery.h"

namespace Corvane {

zyn::ServiceSlot<FacadeDiscovery>& FacadeDiscoverySlot() {
  static LeastFacadeDiscovery least;
  static zyn::ServiceSlot<FacadeDiscovery> slot(least);
  return slot;
}

}  // namespace Corvane
