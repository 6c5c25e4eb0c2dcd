#pragma once
// The world map and fast-travel screen as the game notifier feeds it: the unit the game
// is in, and the image of the map page. The menu screens are not built yet: the least map
// keeps the last unit it heard and the image it is given.
//
//   zyn::GetWorldMap().OnUnit(unitId);

#include <cstdint>

namespace zyn {

class WorldMap {
 public:
  /// The game is now in that unit.
  void OnUnit(int32_t unitId) {
    lastUnit = unitId;
    ++unitsHeard;
  }
  /// Forgets the unit (a level load).
  void Reset() { lastUnit = -1; }
  /// The image of the map page (its height map); null until a map is discovered.
  const char* CurrentMapImage() const { return mapImage[0] != '\0' ? mapImage : nullptr; }

  static constexpr uint32_t kMapImageSize = 128;
  char mapImage[kMapImageSize] = {};  ///< the discovered map whose image the map page shows
  int32_t lastUnit = -1;
  uint32_t unitsHeard = 0;
};

/// The world map.
WorldMap& GetWorldMap();

}  // namespace zyn
