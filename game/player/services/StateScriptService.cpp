/*
 * Creates the slot on first call, so static initialisers elsewhere can use it.
 */
#include "game/player/services/StateScriptService.h"

namespace zyn {

ServiceSlot<StateScriptService>& StateScriptServiceSlot() {
  static LeastStateScriptService least;
  static ServiceSlot<StateScriptService> slot(least);
  return slot;
}

}  // namespace zyn
