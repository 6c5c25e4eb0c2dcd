/*
 * The fallback is declared first because the slot's constructor needs it.
 */
#include "game/physics/families/reactions/FlammableParts.h"

namespace zyn {

ServiceSlot<FlammableParts>& FlammablePartsSlot() {
  static LeastFlammableParts least;
  static ServiceSlot<FlammableParts> slot(least);
  return slot;
}

}  // namespace zyn
