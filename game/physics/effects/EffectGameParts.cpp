/*
 * Holds the one shared slot for the effect hooks' game parts.
 */
#include "game/physics/effects/EffectGameParts.h"

namespace zyn {

ServiceSlot<EffectGameParts>& EffectGamePartsSlot() {
  static LeastEffectGameParts least;
  static ServiceSlot<EffectGameParts> slot(least);
  return slot;
}

}  // namespace zyn
