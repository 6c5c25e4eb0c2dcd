#pragma once
// The collectible catalogue the world map keeps: a collectible of a category, found for a
// player (keyed by her character data) by its id, with the name and the count its pop-up
// shows. The world map installs its catalogue; until it does, the least one lists no
// collectible, so no collectibles pop-up shows.
//
//   zyn::MapCollectible found;
//   if (zyn::GetMapCollectibleCatalogue().Find(*player, id, 3, &found)) ...

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

struct MapCollectible {
  int32_t nameId;  ///< localized-string id of its name
  uint32_t count;
};

class MapCollectibleCatalogue {
 public:
  virtual ~MapCollectibleCatalogue() = default;
  /// Fills the collectible of the id in the category for the player; false when none.
  virtual bool Find(const Instance& player, uint32_t collectibleId, uint32_t category, MapCollectible* out) = 0;
};

class LeastMapCollectibleCatalogue final : public MapCollectibleCatalogue {
 public:
  bool Find(const Instance&, uint32_t, uint32_t, MapCollectible*) override { return false; }
};

ServiceSlot<MapCollectibleCatalogue>& MapCollectibleCatalogueSlot();
inline MapCollectibleCatalogue& GetMapCollectibleCatalogue() { return MapCollectibleCatalogueSlot().Get(); }

}  // namespace zyn
