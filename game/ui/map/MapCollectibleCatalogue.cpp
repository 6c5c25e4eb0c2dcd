/*
 * Builds the least catalogue before the slot, which starts out referring to it.
 */
#include "game/ui/map/MapCollectibleCatalogue.h"

namespace zyn {

ServiceSlot<MapCollectibleCatalogue>& MapCollectibleCatalogueSlot() {
  static LeastMapCollectibleCatalogue least;
  static ServiceSlot<MapCollectibleCatalogue> slot(least);
  return slot;
}

}  // namespace zyn
