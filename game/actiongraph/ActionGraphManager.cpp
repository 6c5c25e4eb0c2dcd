#include "game/actiongraph/ActionGraphManager.h"

#include "game/actiongraph/ActionGraphRuntime.h"

namespace zyn {

ServiceSlot<ActionGraphManager>& ActionGraphManagerSlot() {
  // Never torn down: graphs may still be live when the heaps go at exit.
  static ActionGraphRuntime& runtime = *new ActionGraphRuntime();
  static ServiceSlot<ActionGraphManager> slot(runtime, ServiceDefault::kReal);
  return slot;
}

ActionGraphManager& ActionGraphManager::Get() { return ActionGraphManagerSlot().Get(); }

}  // namespace zyn
