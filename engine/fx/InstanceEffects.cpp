/*
 * Hands out one shared slot, built around a service that does nothing.
 */
#include "engine/fx/InstanceEffects.h"

namespace zyn {

ServiceSlot<InstanceEffects>& InstanceEffectsSlot() {
  static LeastInstanceEffects least;
  static ServiceSlot<InstanceEffects> slot(least);
  return slot;
}

}  // namespace zyn
