/*
 * Builds the seize service slot on first use, starting with a do-nothing service.
 */
#include "game/player/melee/seize/MeleeSeizeService.h"

namespace zyn {

ServiceSlot<MeleeSeizeService>& MeleeSeizeServiceSlot() {
  static LeastMeleeSeizeService least;
  static ServiceSlot<MeleeSeizeService> slot(least);
  return slot;
}

}  // namespace zyn
