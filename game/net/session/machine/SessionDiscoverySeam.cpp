/*
 * Supplies the maker of quick matches, with the discovery protocol's as the default.
 */
#include "game/net/session/machine/SessionDiscoverySeam.h"

#include "game/net/session/machine/ProtocolSessionDiscovery.h"

namespace zyn {

ServiceSlot<SessionDiscoveryMaker>& SessionDiscoveryMakerSlot() {
  // Declared before the slot, so it is destroyed after it.
  static ProtocolSessionDiscoveryMaker protocols;
  static ServiceSlot<SessionDiscoveryMaker> slot(protocols, ServiceDefault::kReal);
  return slot;
}

}  // namespace zyn
