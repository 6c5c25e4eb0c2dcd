#include "game/net/manager/NetGameObjects.h"

namespace zyn {

ServiceSlot<NetGameObjects>& NetGameObjectsSlot() {
  static LeastNetGameObjects least;
  static ServiceSlot<NetGameObjects> slot(least);
  return slot;
}

}  // namespace zyn
