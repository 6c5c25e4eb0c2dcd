/*
 * Builds the explosion slot on first use, starting from the least parts.
 */
#include "game/physics/families/ExplosionParts.h"

namespace zyn {

ServiceSlot<ExplosionParts>& ExplosionPartsSlot() {
  static LeastExplosionParts least;
  static ServiceSlot<ExplosionParts> slot(least);
  return slot;
}

}  // namespace zyn
