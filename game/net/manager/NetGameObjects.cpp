/*
 * Gives world instances their default replicated master and holds the process-wide slot, which
 * answers with the least implementation until another is installed.
 */
#include "game/net/manager/NetGameObjects.h"

#include "game/net/instances/NetInstance.h"

namespace zyn {

NetObject* NetGameObjects::CreateInstanceObject(Instance& instance, bool flag) {
  return NetInstance::CreateMaster(instance, flag);
}

ServiceSlot<NetGameObjects>& NetGameObjectsSlot() {
  static LeastNetGameObjects least;
  static ServiceSlot<NetGameObjects> slot(least);
  return slot;
}

}  // namespace zyn
