/*
 * Hands out one shared slot that knows no seize targets by default.
 */
#include "game/player/melee/seize/SeizeTargets.h"

namespace zyn {

ServiceSlot<SeizeTargets>& SeizeTargetsSlot() {
  static LeastSeizeTargets least;
  static ServiceSlot<SeizeTargets> slot(least);
  return slot;
}

}  // namespace zyn
