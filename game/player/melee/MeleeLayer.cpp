/*
 * Holds the single slot through which the melee layer is reached.
 */
#include "game/player/melee/MeleeLayer.h"

namespace zyn {

ServiceSlot<MeleeLayer>& MeleeLayerSlot() {
  // Declared before the slot so that it outlives it.
  static LeastMeleeLayer least;
  static ServiceSlot<MeleeLayer> slot(least);
  return slot;
}

}  // namespace zyn
