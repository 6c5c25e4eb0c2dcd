// The slots of the carrying and drawing neighbours, each starting with its least default.
#include "game/components/neighbours/CarryNeighbour.h"
#include "game/components/neighbours/DrawingNeighbour.h"

#include "engine/instance/Instance.h"

namespace zyn {

Vector3 LeastCarryNeighbour::ThrowTargetPoint(Instance*, Instance& target) { return target.position; }

ServiceSlot<CarryNeighbour>& CarryNeighbourSlot() {
  static LeastCarryNeighbour least;
  static ServiceSlot<CarryNeighbour> slot(least);
  return slot;
}

ServiceSlot<DrawingNeighbour>& DrawingNeighbourSlot() {
  static LeastDrawingNeighbour least;
  static ServiceSlot<DrawingNeighbour> slot(least);
  return slot;
}

}  // namespace zyn
