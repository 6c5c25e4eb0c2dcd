/*
 * Keeps one slot, built on first call, whose default finds no body bone.
 */
#include "game/player/services/PlayerConditionWorld.h"

namespace zyn {

ServiceSlot<PlayerConditionWorld>& PlayerConditionWorldSlot() {
  static LeastPlayerConditionWorld least;
  static ServiceSlot<PlayerConditionWorld> slot(least);
  return slot;
}

}  // namespace zyn
