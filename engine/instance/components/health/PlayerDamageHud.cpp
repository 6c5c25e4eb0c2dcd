/*
 * Provides the slot for the damage HUD, which starts with the silent one.
 */
#include "engine/instance/components/health/PlayerDamageHud.h"

namespace zyn {

ServiceSlot<PlayerDamageHud>& PlayerDamageHudSlot() {
  static LeastPlayerDamageHud least;
  static ServiceSlot<PlayerDamageHud> slot(least);
  return slot;
}

}  // namespace zyn
