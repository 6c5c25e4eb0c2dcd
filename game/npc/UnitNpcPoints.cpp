#include "game/npc/UnitNpcPoints.h"

namespace zyn {

ServiceSlot<UnitNpcPoints>& UnitNpcPointsSlot() {
  static LeastUnitNpcPoints least;
  static ServiceSlot<UnitNpcPoints> slot(least);
  return slot;
}

}  // namespace zyn
