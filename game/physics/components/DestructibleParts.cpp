/*
 * Builds each service slot on first call, over a static fallback that is constructed before it and
 * answers until another service is installed.
 */
#include "game/physics/components/DestructibleParts.h"

namespace zyn {

ServiceSlot<DestructibleParts>& DestructiblePartsSlot() {
  static LeastDestructibleParts least;
  static ServiceSlot<DestructibleParts> slot(least);
  return slot;
}

ServiceSlot<DestructibleNetwork>& DestructibleNetworkSlot() {
  static OfflineDestructibleNetwork least;
  static ServiceSlot<DestructibleNetwork> slot(least);
  return slot;
}

}  // namespace zyn
