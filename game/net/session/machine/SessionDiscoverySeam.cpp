#include "game/net/session/machine/SessionDiscoverySeam.h"

namespace zyn {

ServiceSlot<SessionDiscoveryMaker>& SessionDiscoveryMakerSlot() {
  static LeastSessionDiscoveryMaker least;
  static ServiceSlot<SessionDiscoveryMaker> slot(least);
  return slot;
}

}  // namespace zyn
