#include "game/ui/map/WorldMap.h"

namespace zyn {

WorldMap& GetWorldMap() {
  static WorldMap map;
  return map;
}

}  // namespace zyn
