/*
 * Builds the world map's service slot on first call, with the least default behind it.
 */
#include "game/ui/map/WorldMapServices.h"

namespace zyn {

ServiceSlot<WorldMapServices>& WorldMapServicesSlot() {
  static LeastWorldMapServices least;
  static ServiceSlot<WorldMapServices> slot(least);
  return slot;
}

}  // namespace zyn
