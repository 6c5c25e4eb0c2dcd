#pragma once
// The world map and fast-travel screen as the game notifier feeds it: the unit the game
// is in. The menu screens are not built yet: the least map keeps the last unit it heard.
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

  int32_t lastUnit = -1;
  uint32_t unitsHeard = 0;
};

/// The world map.
WorldMap& GetWorldMap();

}  // namespace zyn
