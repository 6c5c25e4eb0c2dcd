/*
 * One process-wide slot, starting with the least state that counts holds.
 */
#include "game/actiongraph/GraphInputState.h"

namespace zyn {

ServiceSlot<GraphInputState>& GraphInputStateSlot() {
  static LeastGraphInputState least;
  static ServiceSlot<GraphInputState> slot(least);
  return slot;
}

}  // namespace zyn
