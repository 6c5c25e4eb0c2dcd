/*
 * Builds the rules slot on first call, after the default it takes.
 */
#include "game/player/traversal/search/JumpSearchRules.h"

namespace zyn {

ServiceSlot<JumpSearchRules>& JumpSearchRulesSlot() {
  static LeastJumpSearchRules least;
  static ServiceSlot<JumpSearchRules> slot(least);
  return slot;
}

}  // namespace zyn
