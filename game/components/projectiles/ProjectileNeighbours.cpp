/*
 * Holds the one shared slot, built on the first call around the do-nothing neighbours.
 */
#include "game/components/projectiles/ProjectileNeighbours.h"

namespace zyn {

ServiceSlot<ProjectileNeighbours>& ProjectileNeighboursSlot() {
  static LeastProjectileNeighbours least;
  static ServiceSlot<ProjectileNeighbours> slot(least);
  return slot;
}

}  // namespace zyn
