/*
 * Builds the shared slot on first use, over least parts that outlive it.
 */
#include "game/physics/families/projectiles/BulletStrikeParts.h"

namespace zyn {

ServiceSlot<BulletStrikeParts>& BulletStrikePartsSlot() {
  static LeastBulletStrikeParts least;
  static ServiceSlot<BulletStrikeParts> slot(least);
  return slot;
}

}  // namespace zyn
