/*
 * Hands out one shared slot, built over a fallback parts object that outlives it.
 */
#include "game/physics/families/projectiles/WeaponRayParts.h"

namespace zyn {

ServiceSlot<WeaponRayParts>& WeaponRayPartsSlot() {
  static LeastWeaponRayParts least;
  static ServiceSlot<WeaponRayParts> slot(least);
  return slot;
}

}  // namespace zyn
