/*
 * Creates the shell slot on first use, backed by the least shell.
 */
#include "game/net/services/NetShellServices.h"

namespace zyn {

ServiceSlot<NetShellServices>& NetShellServicesSlot() {
  static LeastNetShellServices least;
  static ServiceSlot<NetShellServices> slot(least);
  return slot;
}

}  // namespace zyn
