#pragma once
// The collection points a loaded stream unit carries: places where the online modes set down
// collectible objects, each with a 16-bit id, a position and a rotation, in the order of the
// unit's table. Until the unit data carry that table, the least one finds none in any unit.
//
//   zyn::UnitCollectionPoints& points = zyn::GetUnitCollectionPoints();
//   for (uint32_t i = 0; i < points.Count(*unit); ++i) use(points.At(*unit, i));

#include <cstdint>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

struct StreamUnit;

/// One collection point of a unit.
struct CollectionPoint {
  uint16_t id = 0;
  Vector3 position = {};
  Euler rotation = {};
};

class UnitCollectionPoints {
 public:
  virtual ~UnitCollectionPoints() = default;
  /// The points of the unit's table.
  virtual uint32_t Count(const StreamUnit& unit) = 0;
  /// The point at an index below Count.
  virtual CollectionPoint At(const StreamUnit& unit, uint32_t index) = 0;
};

/// No unit carries collection points.
class LeastUnitCollectionPoints final : public UnitCollectionPoints {
 public:
  uint32_t Count(const StreamUnit&) override { return 0; }
  CollectionPoint At(const StreamUnit&, uint32_t) override { return {}; }
};

/// The collection points in force.
ServiceSlot<UnitCollectionPoints>& UnitCollectionPointsSlot();
/// UnitCollectionPointsSlot().Get(); never null.
inline UnitCollectionPoints& GetUnitCollectionPoints() { return UnitCollectionPointsSlot().Get(); }

}  // namespace zyn
