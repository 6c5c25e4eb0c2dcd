/*
 * Hands out one process-wide slot, which starts on the do-nothing groups.
 */
#include "engine/world/terrain/TerrainGroups.h"

namespace zyn {

ServiceSlot<TerrainGroups>& TerrainGroupsSlot() {
  static LeastTerrainGroups least;
  static ServiceSlot<TerrainGroups> slot(least);
  return slot;
}

}  // namespace zyn
