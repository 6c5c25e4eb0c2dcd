/*
 * Hands out one function-local slot, built on first call around the empty fallback catalogue.
 */
#include "game/player/progression/CollectibleCatalog.h"

namespace zyn {

ServiceSlot<CollectibleCatalog>& CollectibleCatalogSlot() {
  static LeastCollectibleCatalog least;
  static ServiceSlot<CollectibleCatalog> slot(least);
  return slot;
}

}  // namespace zyn
