/*
 * Builds the handler slot on the first call, starting with the least handler.
 */
#include "game/components/weapons/WeaponHitHandler.h"

namespace zyn {

ServiceSlot<WeaponHitHandler>& WeaponHitHandlerSlot() {
  static LeastWeaponHitHandler least;
  static ServiceSlot<WeaponHitHandler> slot(least);
  return slot;
}

}  // namespace zyn
