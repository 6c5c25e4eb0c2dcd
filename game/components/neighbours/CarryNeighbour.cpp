#include "game/components/neighbours/CarryNeighbour.h"

namespace zyn {

ServiceSlot<CarryNeighbour>& CarryNeighbourSlot() {
  static LeastCarryNeighbour least;
  static ServiceSlot<CarryNeighbour> slot(least);
  return slot;
}

}  // namespace zyn
