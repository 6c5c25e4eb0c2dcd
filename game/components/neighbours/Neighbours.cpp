// The slots of the neighbours above the gameplay components, each starting with its least
// default.
#include "game/components/neighbours/NetworkNeighbour.h"
#include "game/components/neighbours/PlayerNeighbour.h"

namespace zyn {

ServiceSlot<PlayerNeighbour>& PlayerNeighbourSlot() {
  static LeastPlayerNeighbour least;
  static ServiceSlot<PlayerNeighbour> slot(least);
  return slot;
}

ServiceSlot<NetworkNeighbour>& NetworkNeighbourSlot() {
  static LeastNetworkNeighbour least;
  static ServiceSlot<NetworkNeighbour> slot(least);
  return slot;
}

}  // namespace zyn
