/*
 * Builds the condition sources' slot on first call, over sources that answer nothing.
 */
#include "game/player/services/reads/PlayerConditionSources.h"

namespace zyn {

ServiceSlot<PlayerConditionSources>& PlayerConditionSourcesSlot() {
  static LeastPlayerConditionSources least;
  static ServiceSlot<PlayerConditionSources> slot(least);
  return slot;
}

}  // namespace zyn
