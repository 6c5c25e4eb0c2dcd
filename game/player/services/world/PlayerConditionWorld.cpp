/*
 * Holds the condition world's slot; `least` is constructed first, so it outlives the slot.
 */
#include "game/player/services/world/PlayerConditionWorld.h"

namespace zyn {

ServiceSlot<PlayerConditionWorld>& PlayerConditionWorldSlot() {
  static LeastPlayerConditionWorld least;
  static ServiceSlot<PlayerConditionWorld> slot(least);
  return slot;
}

}  // namespace zyn
