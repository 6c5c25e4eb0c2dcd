/*
 * Builds the match slot on first call, bound to its offline default.
 */
#include "game/components/neighbours/MatchNeighbour.h"

namespace zyn {

ServiceSlot<MatchNeighbour>& MatchNeighbourSlot() {
  static LeastMatchNeighbour least;
  static ServiceSlot<MatchNeighbour> slot(least);
  return slot;
}

}  // namespace zyn
