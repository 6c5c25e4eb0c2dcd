/*
 * Function-local statics build the fallback first, then the slot that takes it.
 */
#include "game/physics/families/reactions/ExplosionParts.h"

namespace zyn {

ServiceSlot<ExplosionParts>& ExplosionPartsSlot() {
  static LeastExplosionParts least;
  static ServiceSlot<ExplosionParts> slot(least);
  return slot;
}

}  // namespace zyn
