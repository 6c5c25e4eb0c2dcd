/*
 * Creates the service slot on first use, with the implementation that finds no points as its
 * default.
 */
#include "engine/instance/streaming/UnitCollectionPoints.h"

namespace zyn {

ServiceSlot<UnitCollectionPoints>& UnitCollectionPointsSlot() {
  static LeastUnitCollectionPoints least;
  static ServiceSlot<UnitCollectionPoints> slot(least);
  return slot;
}

}  // namespace zyn
