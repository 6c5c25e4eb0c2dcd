#pragma once
// A streamed world unit as the game notifier sees it: its id, its data (with the terrain
// heightfield when it has one, and its placement) and the terrain renderer the game keeps
// in it. The unit streaming itself is not built yet.

#include <cstdint>

#include "engine/core/math/Matrix.h"

namespace zyn {

/// A unit's terrain heightfield.
struct Heightfield {
  const void* material = nullptr;
  float horizontalScale = 1.0f;
  float verticalScale = 1.0f;
};

/// The game's renderer of a unit's terrain; deleted through this base.
class TerrainRenderer {
 public:
  virtual ~TerrainRenderer() = default;
  /// Places the terrain with the unit's placement.
  virtual void Place(const Matrix& placement) = 0;
};

struct UnitData {
  const Heightfield* heightfield = nullptr;  ///< null: the unit has no terrain
  Matrix placement = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
};

struct StreamUnit {
  int32_t unitId = -1;
  UnitData* data = nullptr;
  TerrainRenderer* terrainRenderer = nullptr;
};

}  // namespace zyn
