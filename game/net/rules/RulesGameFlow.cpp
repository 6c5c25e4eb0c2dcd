/*
 * Creates the flow slot on first use, starting with the least flow.
 */
#include "game/net/rules/RulesGameFlow.h"

namespace zyn {

ServiceSlot<RulesGameFlow>& RulesGameFlowSlot() {
  static LeastRulesGameFlow least;
  static ServiceSlot<RulesGameFlow> slot(least);
  return slot;
}

}  // namespace zyn
