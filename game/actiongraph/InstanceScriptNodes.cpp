/*
 * Keeps the script-node service slot, constructed on first call with a do-nothing default.
 */
#include "game/actiongraph/InstanceScriptNodes.h"

namespace zyn {

ServiceSlot<InstanceScriptNodes>& InstanceScriptNodesSlot() {
  static LeastInstanceScriptNodes least;
  static ServiceSlot<InstanceScriptNodes> slot(least);
  return slot;
}

}  // namespace zyn
