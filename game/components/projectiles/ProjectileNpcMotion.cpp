/*
 * Holds the one shared slot, whose starting answer knows no NPC at all.
 */
#include "game/components/projectiles/ProjectileNpcMotion.h"

namespace zyn {

ServiceSlot<ProjectileNpcMotion>& ProjectileNpcMotionSlot() {
  static LeastProjectileNpcMotion least;
  static ServiceSlot<ProjectileNpcMotion> slot(least);
  return slot;
}

}  // namespace zyn
